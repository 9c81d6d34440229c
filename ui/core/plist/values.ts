// The values a property list holds, with their types kept apart: an integer
// is a number (a bigint beyond the safe range) and a real is a PlistReal, so
// that 1 and 1.0 stay what the file said they were.

export type PlistValue =
  string | number | bigint | PlistReal | boolean | Date | Uint8Array | PlistValue[] | PlistDict;

/** A dictionary; read its members with `plistMember`, never by plain indexing. */
export interface PlistDict {
  [key: string]: PlistValue;
}

/** A `<real>`: a number the file stores as floating point, whatever its value. */
export class PlistReal {
  constructor(readonly value: number) {}
}

/** Thrown for text or bytes that do not hold a property list. */
export class NotAPropertyList extends Error {}

/** Deeper nesting is refused by every reader, so that walking a value never exhausts the stack. */
export const MAX_PLIST_DEPTH = 512;

/** A dictionary without a prototype, so a key such as "__proto__" is plain data. */
export function emptyDict(): PlistDict {
  return Object.create(null) as PlistDict;
}

export function isPlistDict(value: PlistValue | undefined): value is PlistDict {
  return (
    typeof value === 'object' &&
    value !== null &&
    !Array.isArray(value) &&
    !(value instanceof Date) &&
    !(value instanceof Uint8Array) &&
    !(value instanceof PlistReal)
  );
}

/** A dictionary's own member; undefined when absent (never an inherited property). */
export function plistMember(dict: PlistDict, key: string): PlistValue | undefined {
  return Object.hasOwn(dict, key) ? dict[key] : undefined;
}

function isInteger(value: PlistValue): value is number | bigint {
  return typeof value === 'bigint' || Number.isInteger(value);
}

/** Same keys, same values, same types; array order counts, dictionary order does not. */
export function plistEqual(a: PlistValue, b: PlistValue): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object') {
    // An integer read as a number in one place and a bigint in another is still one integer.
    return isInteger(a) && isInteger(b) && BigInt(a) === BigInt(b);
  }
  if (a instanceof PlistReal) {
    return b instanceof PlistReal && (a.value === b.value || Object.is(a.value, b.value));
  }
  if (a instanceof Date) return b instanceof Date && a.getTime() === b.getTime();
  if (a instanceof Uint8Array) {
    return b instanceof Uint8Array && a.length === b.length && a.every((byte, i) => byte === b[i]);
  }
  if (Array.isArray(a)) {
    return (
      Array.isArray(b) && a.length === b.length && a.every((item, i) => plistEqual(item, b[i]))
    );
  }
  if (!isPlistDict(b)) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.hasOwn(b, key) && plistEqual(a[key], b[key]));
}
