// A link as a QR code the view draws as SVG: one path of dark modules over a
// white square that includes the quiet zone a camera needs to find the code.
import { encode } from 'uqr';

/** The light margin around the code, in modules, as the QR standard asks. */
export const QUIET_ZONE = 4;

export interface QrShape {
  /** Width and height in modules, quiet zone included: the SVG's viewBox is "0 0 size size". */
  size: number;
  /** The dark modules as the `d` of one path, one rectangle per run of a row. */
  path: string;
}

/**
 * Medium error correction: the code is read from a screen, where glare and
 * moiré cost more than the extra modules.
 */
export function qrShape(text: string): QrShape {
  const code = encode(text, { ecc: 'M', border: 0 });
  const commands: string[] = [];
  code.data.forEach((row, y) => {
    let x = 0;
    while (x < row.length) {
      if (!row[x]) {
        x += 1;
        continue;
      }
      const start = x;
      while (x < row.length && row[x]) x += 1;
      commands.push(`M${start + QUIET_ZONE} ${y + QUIET_ZONE}h${x - start}v1h-${x - start}z`);
    }
  });
  return { size: code.size + 2 * QUIET_ZONE, path: commands.join('') };
}
