// Start-up without a display to open the window on.
import { spawnSync } from 'node:child_process';
import { expect, it } from 'vitest';
import { appBinary, temporaryProfile } from '../support/native-app';

it('stops with the fatal message and status 101 when there is no display', () => {
  const profile = temporaryProfile();
  const result = spawnSync(appBinary(), [], {
    env: { PATH: process.env.PATH ?? '/usr/bin:/bin', ...profile.env },
    encoding: 'utf8',
    timeout: 30000,
  });
  expect(result.status).toBe(101);
  expect(result.stderr).toMatch(/^error while running Stepwright: \S.*\n$/);
});
