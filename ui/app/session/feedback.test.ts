import { describe, expect, it } from 'vitest';
import { feedbackPageUrl } from './feedback';

describe('feedbackPageUrl', () => {
  it.each([
    [
      'https://flowkiln.example',
      'https://flowkiln.example/testers?source=windows-app&version=1.0.4',
    ],
    [
      'https://example.com/flowkiln/',
      'https://example.com/flowkiln/testers?source=windows-app&version=1.0.4',
    ],
  ])('adds the testers path and keys to %s', (site, expected) => {
    expect(feedbackPageUrl(site)).toBe(expected);
  });
});
