// POST /sign plays the community signing service. By default a well-formed request
// gets a file that begins with "AEA1"; the local control endpoint switches it to
// each kind of failure the signing command must recognise.
import type { IncomingMessage, ServerResponse } from 'node:http';
import {
  header,
  isPlainObject,
  jsonValue,
  mediaType,
  parseJson,
  readBody,
  send,
  sendEmpty,
  sendJson,
} from './http-util';

export type SigningMode =
  | { mode: 'signed' }
  | { mode: 'rejected'; status: number }
  | { mode: 'html' }
  | { mode: 'json' }
  | { mode: 'unrecognized' }
  | { mode: 'empty' };

export interface SigningRequestRecord {
  headers: Record<string, string | null>;
  body: string;
}

export interface SigningState {
  current: SigningMode;
  last: SigningRequestRecord | null;
}

export function newSigningState(): SigningState {
  return { current: { mode: 'signed' }, last: null };
}

const BODY_LIMIT = 20 * 1024 * 1024;
const SIGNED_MAGIC = 'AEA1';

function signedFile(shortcut: string): Buffer {
  // Not a real signature: the magic the client recognises, then the text it sent.
  return Buffer.concat([Buffer.from(SIGNED_MAGIC, 'ascii'), Buffer.from(shortcut, 'utf8')]);
}

/** The request's shortcut text, or why it is not a signing request. */
function readSigningRequest(
  req: IncomingMessage,
  body: Buffer,
): { shortcut: string } | { problem: string } {
  if (mediaType(header(req, 'content-type')) !== 'application/json')
    return { problem: 'The request must be JSON.' };
  const value = jsonValue(parseJson(body));
  if (!isPlainObject(value)) return { problem: 'The request body must be a JSON object.' };
  const keys = Object.keys(value);
  const wellFormed =
    keys.length === 2 &&
    typeof value.shortcutName === 'string' &&
    typeof value.shortcut === 'string';
  if (!wellFormed)
    return { problem: 'The request must hold exactly the strings shortcutName and shortcut.' };
  if ((value.shortcutName as string).trim() === '' || (value.shortcut as string) === '') {
    return { problem: 'The shortcut name and text must not be empty.' };
  }
  return { shortcut: value.shortcut as string };
}

export async function handleSign(
  req: IncomingMessage,
  res: ServerResponse,
  state: SigningState,
): Promise<void> {
  const body = await readBody(req, BODY_LIMIT);
  if (body === null) return sendJson(res, 413, { error: 'The shortcut is too large.' });
  state.last = {
    headers: Object.fromEntries(
      ['user-agent', 'origin', 'referer', 'content-type'].map((name) => [
        name,
        header(req, name) ?? null,
      ]),
    ),
    body: body.toString('utf8'),
  };
  const current = state.current;
  switch (current.mode) {
    case 'rejected':
      return send(res, current.status, 'The signing service rejected the request.', {
        'Content-Type': 'text/plain; charset=utf-8',
      });
    case 'html':
      return send(
        res,
        200,
        '<!DOCTYPE html><html><head><title>Service unavailable</title></head><body><h1>Service unavailable</h1></body></html>',
        {
          'Content-Type': 'text/html; charset=utf-8',
        },
      );
    case 'json':
      return sendJson(res, 200, { error: 'Signing failed.' });
    case 'unrecognized':
      return send(res, 200, 'Signing queue is full.', {
        'Content-Type': 'text/plain; charset=utf-8',
      });
    case 'empty':
      return sendEmpty(res, 200);
    case 'signed': {
      const request = readSigningRequest(req, body);
      if ('problem' in request) return sendJson(res, 400, { error: request.problem });
      return send(res, 200, signedFile(request.shortcut), {
        'Content-Type': 'application/octet-stream',
      });
    }
  }
}

const MODES = ['signed', 'rejected', 'html', 'json', 'unrecognized', 'empty'] as const;

/** Reads a requested mode; a rejection carries a status outside 200 to 299 (300 to 999). */
export function parseSigningMode(value: unknown): SigningMode | string {
  if (!isPlainObject(value) || !(MODES as readonly unknown[]).includes(value.mode)) {
    return `The mode must be one of ${MODES.join(', ')}.`;
  }
  if (value.mode !== 'rejected') return { mode: value.mode } as SigningMode;
  const status = value.status ?? 503;
  if (typeof status !== 'number' || !Number.isInteger(status) || status < 300 || status > 999) {
    return 'A rejection status must be a whole number from 300 to 999.';
  }
  return { mode: 'rejected', status };
}
