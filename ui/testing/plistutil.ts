// The binary property list libplist's plistutil makes of XML text, for tests
// that open the same document in both forms.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function binaryPlistOf(xml: string): Uint8Array {
  const folder = mkdtempSync(join(tmpdir(), 'flowkiln-plistutil-'));
  try {
    writeFileSync(join(folder, 'in.xml'), xml, 'utf8');
    execFileSync(
      'plistutil',
      ['-i', join(folder, 'in.xml'), '-o', join(folder, 'out.bplist'), '-f', 'bin'],
      { stdio: 'pipe' },
    );
    return new Uint8Array(readFileSync(join(folder, 'out.bplist')));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
