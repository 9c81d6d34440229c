// Where a test file saves the screenshots a person may want to look at: a
// temporary folder removed after the file, or the folder named by
// FLOWKILN_E2E_SCREENSHOTS, which is kept.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll } from 'vitest';

export function useScreenshotFolder(): (name: string, png: Uint8Array) => string {
  const kept = process.env.FLOWKILN_E2E_SCREENSHOTS;
  let folder: string | undefined;
  afterAll(() => {
    if (folder !== undefined && kept === undefined)
      rmSync(folder, { recursive: true, force: true });
  });
  return (name, png) => {
    if (folder === undefined) {
      folder = kept ?? mkdtempSync(join(tmpdir(), 'flowkiln-e2e-screenshots-'));
      mkdirSync(folder, { recursive: true });
    }
    const path = join(folder, name);
    writeFileSync(path, png);
    return path;
  };
}
