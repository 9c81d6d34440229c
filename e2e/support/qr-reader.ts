// Reads QR codes back from images with zbarimg (Debian's zbar-tools), as a
// phone's camera would read the code from the screen.
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/**
 * The texts of every QR code in a PNG image (a screenshot, for example),
 * in the order zbarimg finds them; none when it finds no code.
 */
export async function readQrCodes(png: Uint8Array): Promise<string[]> {
  const dir = await mkdtemp(join(tmpdir(), 'flowkiln-qr-'));
  try {
    const file = join(dir, 'image.png');
    await writeFile(file, png);
    // --raw: the bytes as encoded, without a guess at their character set.
    const result = await run(
      'zbarimg',
      ['--quiet', '--raw', '--nodbus', '-Sdisable', '-Sqrcode.enable', file],
      {
        encoding: 'utf8',
      },
    ).catch((error: { code?: number; stdout?: string; message: string }) => {
      // Status 4: the image holds no code.
      if (error.code === 4) return { stdout: '' };
      throw new Error(`zbarimg could not read the image: ${error.message}`);
    });
    return result.stdout.split('\n').filter((line) => line !== '');
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

/** The one QR code in the image; fails when there is none or more than one. */
export async function readQrCode(png: Uint8Array): Promise<string> {
  const codes = await readQrCodes(png);
  if (codes.length !== 1)
    throw new Error(`Expected one QR code in the image, found ${codes.length}.`);
  return codes[0];
}
