// The start deep link as the page learns it through getStartDeepLinks.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { callHost } from '../support/host-api';
import { NativeHarness } from '../support/native-app';

describe('start deep links', () => {
  const harness = new NativeHarness();
  beforeAll(() => harness.start());
  afterAll(() => harness.stop());

  const callback = 'stepwright://auth?code=0b3c9e1f-5a7d-4c2e-9f10-1d2e3f4a5b6c';

  // WebDriver hands an undefined answer back as null.
  it.each([
    ['no argument', [], null],
    ['the sign-in callback address', [callback], [callback]],
    ['an https address', ['https://flowkiln.app/auth?code=1'], null],
    ['the callback address and a second argument', [callback, 'extra'], null],
  ])('with %s', async (_, args, expected) => {
    const session = await harness.launch(args);
    try {
      expect(await callHost(session, 'getStartDeepLinks')).toEqual(expected);
      // Asking again gives the same answer.
      expect(await callHost(session, 'getStartDeepLinks')).toEqual(expected);
    } finally {
      await session.close();
    }
  });
});
