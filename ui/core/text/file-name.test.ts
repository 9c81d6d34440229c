import { describe, expect, it } from 'vitest';
import { sanitizeFileName } from './file-name';

describe('sanitizeFileName', () => {
  it.each([
    ['  My: Shortcut?  ', 'My- Shortcut-'],
    ['Notes...', 'Notes'],
    ['...', 'Untitled Shortcut'],
    ['a/b\\c', 'a-b-c'],
    ['<a>"b"|c*d', '-a--b--c-d'],
    ['tab\there\u001fend\u0000', 'tab-here-end-'],
    ['\u00a0\u2028Name\u3000\ufeff', 'Name'],
    ['', 'Untitled Shortcut'],
    [' \t\n ', 'Untitled Shortcut'],
    ['Trip . . ', 'Trip'],
    ['Keep.middle dots', 'Keep.middle dots'],
    ['a. .b. ', 'a. .b'],
    ['Ends with a dash-', 'Ends with a dash-'],
    ['Ünïcödé ☕', 'Ünïcödé ☕'],
    ['a\ud800b', 'a\ufffdb'],
    ['\udc00lead', '\ufffdlead'],
    ['trail\ud83d', 'trail\ufffd'],
    ['swapped \ude00\ud83d', 'swapped \ufffd\ufffd'],
    ['pair \ud83d\ude00 kept', 'pair \u{1F600} kept'],
  ])('%j gives %j', (name, stem) => {
    expect(sanitizeFileName(name)).toBe(stem);
  });

  it('cuts at 100 code units after dropping trailing dots, so a trailing space at the cut stays', () => {
    const name = `${'a'.repeat(99)} ${'b'.repeat(20)}...`;
    expect(sanitizeFileName(name)).toBe(`${'a'.repeat(99)} `);
  });

  it('leaves no unpaired surrogate, so every stem is valid UTF-8 for the host', () => {
    for (const name of ['\ud800', `${'a'.repeat(99)}\ud83d\ude00`, '\udfff\ud800'.repeat(60)]) {
      const stem = sanitizeFileName(name);
      // UTF-8 cannot carry an unpaired surrogate: the round trip would change it.
      const roundTrip = new TextDecoder().decode(new TextEncoder().encode(stem));
      expect(roundTrip, JSON.stringify(stem)).toBe(stem);
    }
  });

  it('drops a whole surrogate pair rather than splitting it at the cut', () => {
    const emoji = '\u{1F600}';
    expect(sanitizeFileName(`${'a'.repeat(99)}${emoji}`)).toBe('a'.repeat(99));
    expect(sanitizeFileName(`${'a'.repeat(98)}${emoji}b`)).toBe(`${'a'.repeat(98)}${emoji}`);
    expect(sanitizeFileName('a'.repeat(100))).toBe('a'.repeat(100));
  });
});
