// Derived UUIDs: the compiled text names its actions by UUIDs computed from
// each action's id, so a project compiles to the same text every time.

const FNV_OFFSET = 0x6c62272e07bb014262b821756295c58dn;
const FNV_PRIME = 0x0000000001000000000000000000013bn;
const MASK_128 = (1n << 128n) - 1n;
// Not a UTF-16 code unit, so it separates the id from the suffix unambiguously.
const ID_END = 0x10000n;

/**
 * 128-bit FNV-1a over the id's UTF-16 code units, a separator and the
 * suffix's code units. Each step is a bijection of the state, so texts of the
 * same shape that differ in one unit always hash differently.
 */
function hash128(id: string, suffix: string): bigint {
  let state = FNV_OFFSET;
  const mix = (unit: bigint) => {
    state = ((state ^ unit) * FNV_PRIME) & MASK_128;
  };
  for (let i = 0; i < id.length; i += 1) mix(BigInt(id.charCodeAt(i)));
  mix(ID_END);
  for (let i = 0; i < suffix.length; i += 1) mix(BigInt(suffix.charCodeAt(i)));
  return state;
}

/**
 * The UUID of one compiled Apple action of a project action. Short texts are
 * readable: the hexadecimal code units of id + "-" + suffix (only the first
 * unit of a surrogate pair), padded on the right to 32 digits. Longer texts,
 * such as every 36-character random id, would not fit, so they use a 128-bit
 * hash of the whole id and the whole suffix instead.
 */
export function derivedUuid(id: string, suffix = '0000'): string {
  let digits = '';
  for (const character of `${id}-${suffix}`) digits += character.charCodeAt(0).toString(16);
  digits = digits.length <= 32 ? digits.padEnd(32, '0') : hash128(id, suffix).toString(16).padStart(32, '0');
  digits = digits.toUpperCase();
  return [digits.slice(0, 8), digits.slice(8, 12), digits.slice(12, 16), digits.slice(16, 20), digits.slice(20)].join('-');
}
