// For a test file that drives the built page in Chromium against the local
// backend: starts the three before its tests and stops them after.
import { afterAll, beforeAll } from 'vitest';
import type { TestBackend } from '../../backend/local/test-support';
import { startBuiltBackend } from '../support/backend';
import { launchChromium, type ChromiumSession } from './chromium';
import { serveDist, type DistServer } from './serve-dist';

export interface PageHarness {
  backend: TestBackend;
  server: DistServer;
  chromium: ChromiumSession;
}

export function usePageAgainstBackend(): PageHarness {
  const harness = {} as PageHarness;
  beforeAll(async () => {
    harness.backend = await startBuiltBackend();
    harness.server = await serveDist();
    harness.chromium = await launchChromium();
  });
  afterAll(async () => {
    await harness.chromium?.close();
    await harness.server?.close();
    await harness.backend?.stop();
  });
  return harness;
}
