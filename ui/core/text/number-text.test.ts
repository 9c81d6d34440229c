import { describe, expect, it } from 'vitest';
import { numberText } from './number-text';

describe('numberText', () => {
  it.each([
    [1.0, '1'],
    [4, '4'],
    [1.5, '1.5'],
    [-2.25, '-2.25'],
    [0, '0'],
    [-0, '0'],
    [0.1 + 0.2, '0.30000000000000004'],
    // eslint-disable-next-line no-loss-of-precision -- a literal a double cannot hold exactly
    [12345678901234567890, '12345678901234567000'],
    [1e21, '1e+21'],
    [-1e21, '-1e+21'],
    [999999999999999900000, '999999999999999900000'],
    [0.000001, '0.000001'],
    [0.0000001, '1e-7'],
    [1.5e-7, '1.5e-7'],
    [123e-20, '1.23e-18'],
    [1.7976931348623157e308, '1.7976931348623157e+308'],
    [5e-324, '5e-324'],
    [Infinity, 'Infinity'],
  ])('%s is written %s', (value, text) => {
    expect(numberText(value)).toBe(text);
  });

  it('reads back as the same value', () => {
    for (const value of [Math.PI, 1 / 3, 2 ** 53 + 2, 1e-300 * 3])
      expect(Number(numberText(value))).toBe(value);
  });
});
