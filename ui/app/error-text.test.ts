import { describe, expect, it } from 'vitest';
import { errorText } from './error-text';

describe('errorText', () => {
  it.each([
    [
      'an error object',
      new Error('Sign in before staging a build.'),
      'Sign in before staging a build.',
    ],
    ['an error without message', new Error(''), 'Shortcut creation failed.'],
    [
      'a native command sentence',
      'The selected project could not be opened.',
      'The selected project could not be opened.',
    ],
    [
      'a backend error record',
      { message: 'new row violates row-level security policy', code: '42501' },
      'new row violates row-level security policy',
    ],
    ['a number', 42, '42'],
    ['undefined', undefined, 'Shortcut creation failed.'],
    ['null', null, 'Shortcut creation failed.'],
    ['an empty text', '', 'Shortcut creation failed.'],
  ])('gives the text of %s', (_, thrown, expected) => {
    expect(errorText(thrown)).toBe(expected);
  });
});
