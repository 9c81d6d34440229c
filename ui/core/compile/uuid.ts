// Derived UUIDs: the compiled text names its actions by UUIDs computed from
// each action's id, so a project compiles to the same text every time.

// Not a UTF-16 code unit, so it separates the id from the suffix unambiguously.
const ID_END = 0x10000;

// The character codes of a hashed UUID, written in place and turned into text
// with one call: joining short hexadecimal texts made about fifteen
// short-lived strings per UUID.
const UUID_UNITS: number[] = Array.from('00000000-0000-0000-0000-000000000000', (c) =>
  c.charCodeAt(0),
);

/** Writes a 16-bit limb as four upper-case hexadecimal digits at `at`. */
function putLimb(at: number, limb: number): void {
  for (let k = 0; k < 4; k += 1) {
    const digit = (limb >>> (12 - 4 * k)) & 0xf;
    UUID_UNITS[at + k] = digit < 10 ? 0x30 + digit : 0x37 + digit;
  }
}

/**
 * 128-bit FNV-1a over the id's UTF-16 code units, a separator and the
 * suffix's code units, as 32 upper-case hexadecimal digits in UUID groups.
 * Each step is a bijection of the state, so texts of the same shape that
 * differ in one unit always hash differently.
 *
 * The state is eight 16-bit limbs, least significant first, in small
 * integers rather than one BigInt, which was many times slower. A step xors
 * the unit in and multiplies by the prime 2^88 + 0x13B modulo 2^128, that is
 * state * 0x13B + (state << 88), where the shift moves limbs up by five and
 * a half.
 */
function hashedUuid(id: string, suffix: string): string {
  let a0 = 0xc58d;
  let a1 = 0x6295;
  let a2 = 0x2175;
  let a3 = 0x62b8;
  let a4 = 0x0142;
  let a5 = 0x07bb;
  let a6 = 0x272e;
  let a7 = 0x6c62;
  const total = id.length + 1 + suffix.length;
  for (let i = 0; i < total; i += 1) {
    const unit =
      i < id.length
        ? id.charCodeAt(i)
        : i === id.length
          ? ID_END
          : suffix.charCodeAt(i - id.length - 1);
    a0 ^= unit & 0xffff;
    a1 ^= unit >>> 16;
    let t = a0 * 0x13b;
    const b0 = t & 0xffff;
    t = a1 * 0x13b + (t >>> 16);
    const b1 = t & 0xffff;
    t = a2 * 0x13b + (t >>> 16);
    const b2 = t & 0xffff;
    t = a3 * 0x13b + (t >>> 16);
    const b3 = t & 0xffff;
    t = a4 * 0x13b + (t >>> 16);
    const b4 = t & 0xffff;
    t = a5 * 0x13b + (t >>> 16) + ((a0 << 8) & 0xffff);
    const b5 = t & 0xffff;
    t = a6 * 0x13b + (t >>> 16) + (((a1 << 8) | (a0 >>> 8)) & 0xffff);
    const b6 = t & 0xffff;
    t = a7 * 0x13b + (t >>> 16) + (((a2 << 8) | (a1 >>> 8)) & 0xffff);
    a7 = t & 0xffff;
    a6 = b6;
    a5 = b5;
    a4 = b4;
    a3 = b3;
    a2 = b2;
    a1 = b1;
    a0 = b0;
  }
  putLimb(0, a7);
  putLimb(4, a6);
  putLimb(9, a5);
  putLimb(14, a4);
  putLimb(19, a3);
  putLimb(24, a2);
  putLimb(28, a1);
  putLimb(32, a0);
  return String.fromCharCode.apply(null, UUID_UNITS);
}

/**
 * The readable form: each character's code unit in hexadecimal (only the
 * first unit of a surrogate pair), padded to 32 digits; undefined when longer.
 */
function readableDigits(text: string): string | undefined {
  let digits = '';
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    digits += unit.toString(16);
    const next = text.charCodeAt(i + 1);
    if (unit >= 0xd800 && unit <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) i += 1;
  }
  return digits.length > 32 ? undefined : digits.padEnd(32, '0');
}

/**
 * The UUID of one compiled Apple action of a project action. Short texts are
 * readable: the hexadecimal code units of id + "-" + suffix (only the first
 * unit of a surrogate pair), padded on the right to 32 digits. Longer texts,
 * such as every 36-character random id, would not fit, so they use a 128-bit
 * hash of the whole id and the whole suffix instead.
 */
export function derivedUuid(id: string, suffix = '0000'): string {
  // Each unit gives at least one digit (a surrogate pair gives four for its
  // two), so a text of more than 32 units, such as any random id, is never readable.
  const readable =
    id.length + 1 + suffix.length > 32 ? undefined : readableDigits(`${id}-${suffix}`);
  if (readable === undefined) return hashedUuid(id, suffix);
  const digits = readable.toUpperCase();
  return `${digits.slice(0, 8)}-${digits.slice(8, 12)}-${digits.slice(12, 16)}-${digits.slice(16, 20)}-${digits.slice(20)}`;
}
