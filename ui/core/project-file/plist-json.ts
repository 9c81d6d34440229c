// Property-list values in project files (version 3), their types kept apart:
// text, booleans, arrays and safe integers are plain JSON; every other value
// is an object of one member that names its type:
//   {"real": 1.5}  ("nan", "+infinity" and "-infinity" for the rest)
//   {"integer": "-9223372036854775808"}  beyond the safe range
//   {"data": "<base64>"}   {"date": "2024-01-31T12:00:00Z"}   {"dict": {…}}
import { base64Text, dateText } from '../plist/write';
import {
  emptyDict,
  MAX_PLIST_DEPTH,
  PlistReal,
  type PlistDict,
  type PlistValue,
} from '../plist/values';
import { isJsonObject } from './json';

/** Thrown for a member that does not hold a property-list value of this form. */
export class NotPlistJson extends Error {}

function realJson(value: number): number | string {
  if (Number.isFinite(value)) return value;
  return Number.isNaN(value) ? 'nan' : value > 0 ? '+infinity' : '-infinity';
}

/** The JSON form of a value. */
export function plistJson(value: PlistValue): unknown {
  switch (typeof value) {
    case 'string':
    case 'boolean':
      return value;
    case 'number':
      return value;
    case 'bigint':
      return Number.isSafeInteger(Number(value)) ? Number(value) : { integer: value.toString() };
  }
  if (value instanceof PlistReal) return { real: realJson(value.value) };
  if (value instanceof Date) return { date: dateText(value) };
  if (value instanceof Uint8Array) return { data: base64Text(value) };
  if (Array.isArray(value)) return value.map(plistJson);
  return { dict: dictJson(value) };
}

/** A dictionary's members in JSON form, as one object. */
export function dictJson(dict: PlistDict): Record<string, unknown> {
  const json: Record<string, unknown> = {};
  for (const key of Object.keys(dict)) {
    // Defined as a member, so a key such as "__proto__" stays a key.
    Object.defineProperty(json, key, {
      value: plistJson(dict[key]),
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return json;
}

const NON_FINITE: Record<string, number> = {
  nan: NaN,
  '+infinity': Infinity,
  '-infinity': -Infinity,
};

function typed(member: string, value: unknown): PlistValue {
  switch (member) {
    case 'real': {
      const real = typeof value === 'string' ? NON_FINITE[value] : value;
      if (typeof real !== 'number') throw new NotPlistJson('A bad real.');
      return new PlistReal(real);
    }
    case 'integer':
      if (typeof value !== 'string' || !/^-?\d+$/.test(value))
        throw new NotPlistJson('A bad integer.');
      return BigInt(value) >= -BigInt(Number.MAX_SAFE_INTEGER) &&
        BigInt(value) <= BigInt(Number.MAX_SAFE_INTEGER)
        ? Number(value)
        : BigInt(value);
    case 'data':
      if (
        typeof value !== 'string' ||
        !/^[A-Za-z0-9+/]*={0,2}$/.test(value) ||
        value.length % 4 !== 0
      ) {
        throw new NotPlistJson('Bad data.');
      }
      return Uint8Array.from(atob(value), (c) => c.charCodeAt(0));
    case 'date': {
      const date = typeof value === 'string' ? new Date(value) : undefined;
      if (date === undefined || Number.isNaN(date.getTime())) throw new NotPlistJson('A bad date.');
      return date;
    }
    default:
      throw new NotPlistJson('An unknown value type.');
  }
}

/** The value of a JSON form; NotPlistJson for anything else. */
export function readPlistJson(json: unknown, depth = 0): PlistValue {
  if (depth > MAX_PLIST_DEPTH) throw new NotPlistJson('Nesting too deep.');
  if (typeof json === 'string' || typeof json === 'boolean') return json;
  if (typeof json === 'number') {
    if (!Number.isSafeInteger(json)) throw new NotPlistJson('A number that is not a safe integer.');
    return json;
  }
  if (Array.isArray(json)) return json.map((item) => readPlistJson(item, depth + 1));
  if (!isJsonObject(json)) throw new NotPlistJson('A value of no property-list type.');
  const members = Object.keys(json);
  if (members.length !== 1) throw new NotPlistJson('A typed value of more than one member.');
  const [member] = members;
  return member === 'dict' ? readDictJson(json.dict, depth + 1) : typed(member, json[member]);
}

/** A dictionary from its members in JSON form. */
export function readDictJson(json: unknown, depth = 0): PlistDict {
  if (!isJsonObject(json)) throw new NotPlistJson('A dictionary that is not an object.');
  const dict = emptyDict();
  for (const key of Object.keys(json)) dict[key] = readPlistJson(json[key], depth + 1);
  return dict;
}
