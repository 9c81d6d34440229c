// How the process ends, and what installing it puts in place.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  appBinary,
  exitStatusWrapper,
  NativeHarness,
  temporaryProfile,
} from '../support/native-app';

describe('the process', () => {
  const harness = new NativeHarness();
  const scratch = mkdtempSync(join(tmpdir(), 'flowkiln-exit-'));
  beforeAll(() => harness.start());
  afterAll(async () => {
    await harness.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  it('exits with status 0 when its window is closed', async () => {
    const { wrapper, exitStatus } = exitStatusWrapper(scratch);
    const session = await harness.launch([], wrapper);
    await session.closeWindow().catch(() => undefined);
    const code = await exitStatus();
    await session.close();
    expect(code).toBe('0');
  });

  it('keeps local storage across restarts in the shared profile under the data directory', async () => {
    const first = await harness.launch();
    await first.execute("localStorage.setItem('flowkiln-e2e', 'kept')");
    await first.close();
    const second = await harness.launch();
    try {
      expect(await second.execute("return localStorage.getItem('flowkiln-e2e')")).toBe('kept');
    } finally {
      await second.close();
    }
    expect(existsSync(join(harness.profile.env.XDG_DATA_HOME, 'com.quillmoor.stepwright'))).toBe(
      true,
    );
  });

  it('stops with the fatal message and status 101 when there is no display', () => {
    const profile = temporaryProfile();
    const result = spawnSync(appBinary(), [], {
      env: { PATH: process.env.PATH ?? '/usr/bin:/bin', ...profile.env },
      encoding: 'utf8',
      timeout: 30000,
    });
    rmSync(profile.home, { recursive: true, force: true });
    expect(result.status).toBe(101);
    expect(result.stderr).toMatch(/^error while running Stepwright: \S.*\n$/);
  });
});

it('installs the executable, the desktop entry for the "stepwright" scheme and the icons', () => {
  const prefix = mkdtempSync(join(tmpdir(), 'flowkiln-install-'));
  try {
    const installed = spawnSync('cmake', ['--install', dirname(appBinary()), '--prefix', prefix], {
      encoding: 'utf8',
    });
    expect(installed.status, installed.stderr).toBe(0);
    expect(existsSync(join(prefix, 'bin/stepwright'))).toBe(true);
    const entry = readFileSync(
      join(prefix, 'share/applications/com.quillmoor.stepwright.desktop'),
      'utf8',
    );
    expect(entry.split('\n')).toEqual(
      expect.arrayContaining(['Exec=stepwright %u', 'MimeType=x-scheme-handler/stepwright;']),
    );
    for (const size of [16, 24, 32, 48, 64, 256]) {
      const icon = readFileSync(
        join(prefix, `share/icons/hicolor/${size}x${size}/apps/com.quillmoor.stepwright.png`),
      );
      // PNG signature, then the IHDR width and height.
      expect(icon.subarray(1, 4).toString()).toBe('PNG');
      expect([icon.readUInt32BE(16), icon.readUInt32BE(20)]).toEqual([size, size]);
    }
  } finally {
    rmSync(prefix, { recursive: true, force: true });
  }
});
