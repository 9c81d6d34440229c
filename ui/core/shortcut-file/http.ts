// Reading the Get Contents of URL action back into a download or an HTTP
// request: its headers and typed JSON body, the inverse of compile/http.ts.
import type { ActionKind } from '../catalogue/catalogue';
import { numberText } from '../text/number-text';
import {
  isPlistDict,
  PlistReal,
  plistMember,
  type PlistDict,
  type PlistValue,
} from '../plist/values';
import { NotCovered, readFieldText, readPlainText, type TokenContext } from './text';

const TEXT_ITEM = 0;
const NUMBER_ITEM = 3;
const BOOLEAN_ITEM = 4;

/** The items of a dictionary field value; empty when the parameter is absent. */
function dictionaryItems(value: PlistValue | undefined): PlistDict[] {
  if (value === undefined) return [];
  const inner = isPlistDict(value) ? plistMember(value, 'Value') : undefined;
  const items = isPlistDict(inner) ? plistMember(inner, 'WFDictionaryFieldValueItems') : undefined;
  if (!Array.isArray(items) || !items.every(isPlistDict)) {
    throw new NotCovered('A dictionary parameter of a form no field holds.');
  }
  return items as PlistDict[];
}

/** An item's type; Apple's app leaves it out for text. */
function itemType(item: PlistDict): number {
  const type = plistMember(item, 'WFItemType');
  if (type === undefined) return TEXT_ITEM;
  return typeof type === 'number' ? type : Number(readPlainText(type));
}

function itemText(item: PlistDict, key: string, context: TokenContext): string {
  const value = plistMember(item, key);
  return value === undefined ? '' : readFieldText(value, context);
}

/**
 * One "Name: Value" line per text item. A name the compiler would split or
 * refuse (empty, holding a colon or a line break) is not covered.
 */
function headerLines(value: PlistValue | undefined, context: TokenContext): string {
  const lines: string[] = [];
  for (const item of dictionaryItems(value)) {
    if (itemType(item) !== TEXT_ITEM) throw new NotCovered('A header that is not text.');
    const name = itemText(item, 'WFKey', context).trim();
    const text = itemText(item, 'WFValue', context);
    if (name === '' || /[:\r\n]/.test(name) || /[\r\n]/.test(text)) {
      throw new NotCovered('A header the headers field cannot hold.');
    }
    lines.push(`${name}: ${text}`);
  }
  return lines.join('\n');
}

// JSON's number syntax; anything else in a number item is not a number.
const JSON_NUMBER = /^-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?$/;

function jsonNumber(value: number): string {
  // JSON has no literal for the infinities; one beyond the double range reads back as one.
  if (value === Infinity) return '1e400';
  if (value === -Infinity) return '-1e400';
  if (Number.isNaN(value)) throw new NotCovered('A number item that is not a number.');
  return numberText(value);
}

function numberItem(value: PlistValue | undefined, context: TokenContext): string {
  if (typeof value === 'number') return jsonNumber(value);
  if (value instanceof PlistReal) return jsonNumber(value.value);
  const text = value === undefined ? '' : readFieldText(value, context).trim();
  if (!JSON_NUMBER.test(text)) throw new NotCovered('A number item that is not a number.');
  return jsonNumber(Number(text));
}

function booleanItem(value: PlistValue | undefined): string {
  // Apple's app wraps the value in a substitutable-state dictionary.
  const inner = isPlistDict(value) ? plistMember(value, 'Value') : value;
  if (typeof inner !== 'boolean') throw new NotCovered('A boolean item that is not a boolean.');
  return String(inner);
}

/** A flat JSON object of the body's typed items, or empty text when it has none. */
function jsonBody(value: PlistValue | undefined, context: TokenContext): string {
  const members: string[] = [];
  for (const item of dictionaryItems(value)) {
    const key = JSON.stringify(itemText(item, 'WFKey', context));
    const member = plistMember(item, 'WFValue');
    switch (itemType(item)) {
      case TEXT_ITEM:
        members.push(`${key}:${JSON.stringify(itemText(item, 'WFValue', context))}`);
        break;
      case NUMBER_ITEM:
        members.push(`${key}:${numberItem(member, context)}`);
        break;
      case BOOLEAN_ITEM:
        members.push(`${key}:${booleanItem(member)}`);
        break;
      default:
        // Nested dictionaries and lists: the body field holds a flat object only.
        throw new NotCovered('A body item the body field cannot hold.');
    }
  }
  return members.length === 0 ? '' : `{${members.join(',')}}`;
}

function optionalText(params: PlistDict, key: string, context: TokenContext): string | undefined {
  const value = plistMember(params, key);
  return value === undefined ? undefined : readFieldText(value, context);
}

function optionalPlain(params: PlistDict, key: string): string | undefined {
  const value = plistMember(params, key);
  return value === undefined ? undefined : readPlainText(value);
}

/**
 * The kind and fields of a `downloadurl` action. A GET with no headers opens
 * as the simpler Get Contents of URL, which compiles alike.
 */
export function readDownload(
  params: PlistDict,
  context: TokenContext,
): [ActionKind, Record<string, string>] {
  const url = optionalText(params, 'WFURL', context) ?? '';
  // Apple's app leaves the method out for its default, GET.
  const method = optionalPlain(params, 'WFHTTPMethod') ?? 'GET';
  const headers = headerLines(plistMember(params, 'WFHTTPHeaders'), context);
  if (method === 'GET' && headers === '') return ['download-url', { url }];
  const fields: Record<string, string> = { method, url, headers };
  if (method !== 'GET') {
    const bodyType = optionalPlain(params, 'WFHTTPBodyType') ?? 'JSON';
    fields.bodyType = bodyType;
    if (bodyType === 'JSON') {
      fields.body = jsonBody(plistMember(params, 'WFJSONValues'), context);
    } else {
      const body = optionalText(params, 'WFRequestVariable', context);
      // Apple's form bodies are typed items, which the body field cannot hold.
      if (body === undefined && dictionaryItems(plistMember(params, 'WFFormValues')).length > 0) {
        throw new NotCovered('A form body of typed items.');
      }
      fields.body = body ?? '';
    }
  }
  return ['http-request', fields];
}
