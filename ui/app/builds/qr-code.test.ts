// The QR shape's geometry: the quiet zone stays light and the finder patterns
// sit in three corners. Whether a reader decodes it is checked with a real
// decoder in e2e/support/qr-reader.test.ts.
import { describe, expect, it } from 'vitest';
import { QUIET_ZONE, qrShape } from './qr-code';

/** The dark modules the path draws, as a matrix. */
function modules(shape: { size: number; path: string }): boolean[][] {
  const grid = Array.from({ length: shape.size }, () => Array<boolean>(shape.size).fill(false));
  for (const [, x, y, w] of shape.path.matchAll(/M(\d+) (\d+)h(\d+)v1h-\3z/g)) {
    for (let i = 0; i < Number(w); i += 1) {
      expect(grid[Number(y)][Number(x) + i]).toBe(false);
      grid[Number(y)][Number(x) + i] = true;
    }
  }
  return grid;
}

describe('qrShape', () => {
  const link = `http://127.0.0.1:54321/storage/v1/object/sign/shortcut-builds/${crypto.randomUUID()}/${crypto.randomUUID()}/Morning%20Routine.signed.shortcut?token=${'x'.repeat(220)}&download=Morning%20Routine.signed.shortcut`;

  it.each([
    ['a short text', 'hi', 21],
    ['a link of a staged build', link, undefined],
  ])('draws %s inside a quiet zone, finders in three corners', (_, text, codeSize) => {
    const shape = qrShape(text);
    expect(shape.path).toMatch(/^(M\d+ \d+h\d+v1h-\d+z)+$/);
    const grid = modules(shape);
    const inner = shape.size - 2 * QUIET_ZONE;
    if (codeSize !== undefined) expect(inner).toBe(codeSize);
    // A valid version: 21, 25, … 177 modules.
    expect((inner - 17) % 4).toBe(0);
    grid.forEach((row, y) =>
      row.forEach((dark, x) => {
        const inQuietZone =
          x < QUIET_ZONE ||
          y < QUIET_ZONE ||
          x >= shape.size - QUIET_ZONE ||
          y >= shape.size - QUIET_ZONE;
        if (inQuietZone) expect(dark).toBe(false);
      }),
    );
    const far = QUIET_ZONE + inner - 7;
    for (const [x, y] of [
      [QUIET_ZONE, QUIET_ZONE],
      [far, QUIET_ZONE],
      [QUIET_ZONE, far],
    ]) {
      // The 7 × 7 finder: a dark ring, a light ring, a dark 3 × 3 centre.
      expect(grid[y].slice(x, x + 7)).toEqual(Array(7).fill(true));
      expect(grid[y + 1].slice(x, x + 7)).toEqual([true, false, false, false, false, false, true]);
      expect(grid[y + 3].slice(x, x + 7)).toEqual([true, false, true, true, true, false, true]);
    }
    // The fourth corner has none.
    expect(grid[far].slice(far, far + 7)).not.toEqual(Array(7).fill(true));
  });
});
