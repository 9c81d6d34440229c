// The texts of staged builds, in the local time zone of the test run.
import { describe, expect, it } from 'vitest';
import {
  appleActionCountText,
  buildSizeText,
  buildTimeText,
  deleteBuildQuestion,
  linkExpiryText,
} from './build-texts';

const NOW = new Date(2026, 11, 16, 14, 5);
const local = (...args: [number, number, number, number, number]) =>
  new Date(...args).toISOString();

describe('times', () => {
  it.each([
    ['a day ahead', local(2026, 11, 17, 14, 5), 'Thu 17 Dec, 14:05'],
    ['just after midnight', local(2026, 0, 5, 0, 7), 'Mon 5 Jan, 00:07'],
    ['another year', local(2025, 11, 31, 23, 59), 'Wed 31 Dec 2025, 23:59'],
  ])('shows %s with the day, the month and a 24-hour clock', (_, iso, text) => {
    expect(buildTimeText(iso, NOW)).toBe(text);
  });

  it('says until when a link works, and asks before a delete', () => {
    expect(linkExpiryText(local(2026, 11, 17, 14, 5), NOW)).toBe('Works until Thu 17 Dec, 14:05.');
    expect(deleteBuildQuestion('Trip #2', local(2026, 11, 16, 9, 30), NOW)).toBe(
      'Delete the build “Trip #2” staged Wed 16 Dec, 09:30? The file in your Downloads folder stays.',
    );
  });
});

describe('sizes and counts', () => {
  it.each<[number | undefined, string | undefined]>([
    [undefined, undefined],
    [0, '0 bytes'],
    [1, '1 byte'],
    [1023, '1023 bytes'],
    [1024, '1.0 KB'],
    [12_595, '12.3 KB'],
    [1024 * 1024, '1.0 MB'],
    [4 * 1024 * 1024 - 1, '4.0 MB'],
  ])('shows %s bytes as %s', (bytes, text) => {
    expect(buildSizeText(bytes)).toBe(text);
  });

  it.each([
    [1, '1 Apple action'],
    [0, '0 Apple actions'],
    [12, '12 Apple actions'],
  ])('counts %i as %s', (count, text) => {
    expect(appleActionCountText(count)).toBe(text);
  });
});
