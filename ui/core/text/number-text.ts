// Decimal text of a double, shared by JSON request bodies and the conversion
// of older project files.

/**
 * The shortest decimal text that reads back as the same double: plain
 * notation for magnitudes from 0.000001 up to (not including) 1e21, exponent
 * notation otherwise ("1e+21", "1.5e-7"); both zeros give "0". This is exactly
 * the engine's Number-to-String conversion, named here so every caller shares
 * one rule. Non-finite values (a JSON literal such as 1e400 reads as infinite)
 * give "Infinity", "-Infinity" or "NaN".
 */
export function numberText(value: number): string {
  return String(value);
}
