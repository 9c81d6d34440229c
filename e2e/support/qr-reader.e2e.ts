// The QR reader against codes drawn by the page's own QR shape, rendered to
// PNG by librsvg the way the view draws them: dark modules on white.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { describe, expect, it } from 'vitest';
import { qrShape } from '../../ui/app/builds/qr-code';
import { readQrCode, readQrCodes } from './qr-reader';

const run = promisify(execFile);

function svgOf(text: string): string {
  const { size, path } = qrShape(text);
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}" width="${size * 4}" height="${size * 4}" shape-rendering="crispEdges"><rect width="${size}" height="${size}" fill="#fff"/><path d="${path}" fill="#000"/></svg>`;
}

async function png(svg: string): Promise<Uint8Array> {
  const child = run('rsvg-convert', ['--format', 'png'], {
    encoding: 'buffer',
    maxBuffer: 1 << 24,
  });
  child.child.stdin!.end(svg);
  return new Uint8Array((await child).stdout);
}

describe('readQrCode', () => {
  it.each([
    ['a short text', 'Flowkiln'],
    [
      'a link to a staged build',
      `http://127.0.0.1:54321/storage/v1/object/sign/shortcut-builds/${crypto.randomUUID()}/${crypto.randomUUID()}/Trip%20%232-Home.signed.shortcut?token=eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.${'eyJ1cmwiOiJ4In0'.repeat(12)}.${'a'.repeat(43)}&download=Trip%20%232-Home.signed.shortcut`,
    ],
    ['text beyond ASCII', 'Café “Morning” 🚀'],
  ])('reads back %s from the drawn code', async (_, text) => {
    expect(await readQrCode(await png(svgOf(text)))).toBe(text);
  });

  it('finds no code in an image without one', async () => {
    const blank = await png(
      '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"><rect width="200" height="200" fill="#fff"/></svg>',
    );
    expect(await readQrCodes(blank)).toEqual([]);
    await expect(readQrCode(blank)).rejects.toThrow('Expected one QR code in the image, found 0.');
  });
});
