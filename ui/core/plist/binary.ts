// Reading binary property lists (`bplist00`) into typed values. Every offset,
// reference, length and count is checked against the file before it is used,
// and an object may not contain itself, so a damaged file is refused quickly
// instead of read past its end or looped over.
import {
  emptyDict,
  MAX_PLIST_DEPTH,
  NotAPropertyList,
  PlistReal,
  type PlistDict,
  type PlistValue,
} from './values';

const MAGIC = 'bplist00';
const TRAILER_SIZE = 32;
// Seconds from the Unix epoch to Apple's, 2001-01-01.
const APPLE_EPOCH_SECONDS = 978_307_200;
// Values made when shared objects are expanded; well above any real shortcut,
// far below what would freeze the window.
const MAX_EXPANDED_VALUES = 1_000_000;

/** True when the bytes begin as a binary property list does. */
export function isBinaryPlist(bytes: Uint8Array): boolean {
  if (bytes.length < MAGIC.length) return false;
  for (let i = 0; i < MAGIC.length; i += 1) {
    if (bytes[i] !== MAGIC.charCodeAt(i)) return false;
  }
  return true;
}

function damaged(what: string): NotAPropertyList {
  return new NotAPropertyList(`The binary property list is damaged: ${what}.`);
}

/** The value of a binary property list; NotAPropertyList when anything in it is out of place. */
export function readBinaryPlist(bytes: Uint8Array): PlistValue {
  if (!isBinaryPlist(bytes)) throw damaged('no header');
  if (bytes.length < MAGIC.length + TRAILER_SIZE) throw damaged('too short');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const trailer = bytes.length - TRAILER_SIZE;
  const offsetSize = bytes[trailer + 6];
  const refSize = bytes[trailer + 7];
  const objectCount = view.getBigUint64(trailer + 8);
  const topObject = view.getBigUint64(trailer + 16);
  const tableOffset = view.getBigUint64(trailer + 24);
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8) throw damaged('bad sizes');
  if (objectCount === 0n || topObject >= objectCount) throw damaged('bad object count');
  if (
    tableOffset < BigInt(MAGIC.length) ||
    tableOffset + objectCount * BigInt(offsetSize) > BigInt(trailer)
  ) {
    throw damaged('the offset table is out of range');
  }
  const count = Number(objectCount);
  const table = Number(tableOffset);

  const unsigned = (at: number, size: number): number => {
    let value = 0;
    for (let i = 0; i < size; i += 1) value = value * 256 + bytes[at + i];
    return value;
  };
  const offsets = new Array<number>(count);
  for (let i = 0; i < count; i += 1) {
    const offset = unsigned(table + i * offsetSize, offsetSize);
    if (offset < MAGIC.length || offset >= table) throw damaged('an object offset is out of range');
    offsets[i] = offset;
  }

  // Bytes [start, start + length) must lie in the object area.
  const within = (start: number, length: number): void => {
    if (!Number.isSafeInteger(length) || length < 0 || start + length > table) {
      throw damaged('an object runs past its area');
    }
  };
  const reference = (at: number): number => {
    const ref = unsigned(at, refSize);
    if (ref >= count) throw damaged('a reference is out of range');
    return ref;
  };

  // The element count of strings, data, arrays and dictionaries, and where their content starts.
  const sized = (at: number, info: number): [number, number] => {
    if (info !== 0x0f) return [info, at + 1];
    within(at + 1, 1);
    const intMarker = bytes[at + 1];
    const size = 1 << (intMarker & 0x0f);
    if (intMarker >> 4 !== 1 || size > 8) throw damaged('a bad length');
    within(at + 2, size);
    return [unsigned(at + 2, size), at + 2 + size];
  };

  const open = new Uint8Array(count);
  // Apple's writer stores each distinct string once, and keys are used by every action.
  const strings: (string | undefined)[] = new Array<string | undefined>(count);
  let expanded = 0;
  const read = (ref: number, depth: number): PlistValue => {
    if (open[ref] === 1) throw damaged('an object contains itself');
    if (depth > MAX_PLIST_DEPTH) throw damaged('nesting too deep');
    if ((expanded += 1) > MAX_EXPANDED_VALUES) throw damaged('too many values');
    const at = offsets[ref];
    const marker = bytes[at];
    const type = marker >> 4;
    const info = marker & 0x0f;
    switch (type) {
      case 0x0:
        if (info === 0x08 || info === 0x09) return info === 0x09;
        throw damaged('an unknown simple value');
      case 0x1:
        return integerAt(bytes, view, at, info, within);
      case 0x2: {
        const size = 1 << info;
        within(at + 1, size);
        if (size === 4) return new PlistReal(view.getFloat32(at + 1));
        if (size === 8) return new PlistReal(view.getFloat64(at + 1));
        throw damaged('a bad real');
      }
      case 0x3:
        if (info !== 3) throw damaged('a bad date');
        within(at + 1, 8);
        return dateAt((APPLE_EPOCH_SECONDS + view.getFloat64(at + 1)) * 1000);
      case 0x4: {
        const [length, start] = sized(at, info);
        within(start, length);
        return bytes.slice(start, start + length);
      }
      case 0x5: {
        const [length, start] = sized(at, info);
        within(start, length);
        return (strings[ref] ??= latin1(bytes, start, length));
      }
      case 0x6: {
        const [length, start] = sized(at, info);
        within(start, length * 2);
        return (strings[ref] ??= utf16(view, start, length));
      }
      case 0xa: {
        const [length, start] = sized(at, info);
        within(start, length * refSize);
        open[ref] = 1;
        const array: PlistValue[] = [];
        for (let i = 0; i < length; i += 1) {
          array.push(read(reference(start + i * refSize), depth + 1));
        }
        open[ref] = 0;
        return array;
      }
      case 0xd: {
        const [length, start] = sized(at, info);
        within(start, length * 2 * refSize);
        open[ref] = 1;
        const dict: PlistDict = emptyDict();
        for (let i = 0; i < length; i += 1) {
          const key = read(reference(start + i * refSize), depth + 1);
          if (typeof key !== 'string') throw damaged('a key that is not text');
          dict[key] = read(reference(start + (length + i) * refSize), depth + 1);
        }
        open[ref] = 0;
        return dict;
      }
      default:
        throw damaged('an unknown object type');
    }
  };
  return read(Number(topObject), 0);
}

function dateAt(milliseconds: number): Date {
  const date = new Date(milliseconds);
  if (Number.isNaN(date.getTime())) throw damaged('a date out of range');
  return date;
}

function integerAt(
  bytes: Uint8Array,
  view: DataView,
  at: number,
  info: number,
  within: (start: number, length: number) => void,
): number | bigint {
  const size = 1 << info;
  within(at + 1, size);
  switch (size) {
    case 1:
      return bytes[at + 1];
    case 2:
      return view.getUint16(at + 1);
    case 4:
      return view.getUint32(at + 1);
    case 8: {
      const value = view.getBigInt64(at + 1);
      return value >= -BigInt(Number.MAX_SAFE_INTEGER) && value <= BigInt(Number.MAX_SAFE_INTEGER)
        ? Number(value)
        : value;
    }
    case 16: {
      // Apple writes unsigned values above 2^63 in 16 bytes; the high half is zero.
      const value = (view.getBigUint64(at + 1) << 64n) | view.getBigUint64(at + 9);
      return value <= BigInt(Number.MAX_SAFE_INTEGER) ? Number(value) : value;
    }
    default:
      throw damaged('a bad integer');
  }
}

function latin1(bytes: Uint8Array, start: number, length: number): string {
  let text = '';
  // In slices, since an argument list has a limit.
  for (let i = 0; i < length; i += 8192) {
    const slice = bytes.subarray(start + i, start + Math.min(length, i + 8192));
    text += String.fromCharCode.apply(null, slice as unknown as number[]);
  }
  return text;
}

function utf16(view: DataView, start: number, length: number): string {
  const units = new Array<number>(Math.min(length, 8192));
  let text = '';
  for (let i = 0; i < length; i += units.length) {
    const slice = Math.min(units.length, length - i);
    units.length = slice;
    for (let j = 0; j < slice; j += 1) units[j] = view.getUint16(start + (i + j) * 2);
    // Unpaired surrogates stay as they are, as the file holds them.
    text += String.fromCharCode.apply(null, units);
  }
  return text;
}
