// Small helpers over node:http shared by every route of the stand-in.
import type { IncomingMessage, ServerResponse } from 'node:http';

export type Headers = Record<string, string>;

/** Requests whose body readBody refused for its size: the rest of it is never read. */
const refusedBodies = new WeakSet<IncomingMessage>();

/** How long a client has to read the answer to a refused body before the connection is dropped. */
const REFUSED_BODY_GRACE_MS = 2000;

/**
 * The answer to a refused body ends the connection, so the rest of the body is
 * never read. Node ends a "Connection: close" answer by dropping the connection
 * at once; with unread data still in it that resets it, which may destroy the
 * answer before the client has read it. This one half-closes instead, and drops
 * the connection a little later.
 */
function endAfterAnswer(res: ServerResponse, headers: Headers): Headers {
  const req = res.req;
  if (!refusedBodies.has(req)) return headers;
  const socket = req.socket;
  socket.destroySoon = () => {
    socket.end();
    setTimeout(() => socket.destroy(), REFUSED_BODY_GRACE_MS).unref();
  };
  // Node sets a body nobody read flowing once the answer is out, to drop it.
  res.once('finish', () => req.pause());
  return { ...headers, Connection: 'close' };
}

/**
 * The whole body, or null when it is larger than the route's limit (each service
 * words that itself). A body announced as larger is not read at all, and a longer
 * one only up to the limit; the answer then ends the connection (see
 * endAfterAnswer), so nothing past the limit is read or kept.
 */
export function readBody(req: IncomingMessage, limit: number): Promise<Buffer | null> {
  if (Number(header(req, 'content-length') ?? 0) > limit) {
    refusedBodies.add(req);
    return Promise.resolve(null);
  }
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    const settle = (outcome: () => void) => {
      req.off('data', onData).off('end', onEnd).off('error', onError).off('close', onClose);
      outcome();
    };
    const onData = (chunk: Buffer) => {
      size += chunk.length;
      if (size <= limit) return void chunks.push(chunk);
      req.pause();
      refusedBodies.add(req);
      settle(() => resolve(null));
    };
    const onEnd = () => settle(() => resolve(Buffer.concat(chunks)));
    const onError = (error: Error) => settle(() => reject(error));
    const onClose = () =>
      settle(() => reject(new Error('The connection closed before the whole body arrived.')));
    req.on('data', onData).on('end', onEnd).on('error', onError).on('close', onClose);
  });
}

export function send(
  res: ServerResponse,
  status: number,
  body: string | Buffer,
  headers: Headers = {},
): void {
  res.writeHead(status, {
    ...endAfterAnswer(res, headers),
    'Content-Length': Buffer.byteLength(body),
  });
  res.end(body);
}

export function sendJson(
  res: ServerResponse,
  status: number,
  value: unknown,
  headers: Headers = {},
): void {
  send(res, status, JSON.stringify(value), {
    'Content-Type': 'application/json; charset=utf-8',
    ...headers,
  });
}

export function sendEmpty(res: ServerResponse, status: number, headers: Headers = {}): void {
  const all = endAfterAnswer(res, headers);
  res.writeHead(status, status === 204 || status === 304 ? all : { ...all, 'Content-Length': 0 });
  res.end();
}

export function redirect(res: ServerResponse, location: string, headers: Headers = {}): void {
  sendEmpty(res, 303, { ...headers, Location: location });
}

export function header(req: IncomingMessage, name: string): string | undefined {
  const value = req.headers[name.toLowerCase()];
  return Array.isArray(value) ? value.join(', ') : value;
}

/** The media type of a Content-Type or Accept value, lower-cased, without parameters. */
export function mediaType(value: string | undefined): string {
  return (value ?? '').split(';')[0].trim().toLowerCase();
}

/**
 * How deeply arrays and objects may nest in a JSON body: far deeper than any
 * document of the application (a few levels), far shallower than the depth at
 * which serialising it again or PostgreSQL's parser runs out of stack.
 */
export const MAX_JSON_DEPTH = 512;
export const JSON_TOO_DEEP = `The JSON body is nested more than ${MAX_JSON_DEPTH} levels deep.`;

export type ParsedJson = { ok: true; value: unknown } | { ok: false; tooDeep: boolean };

/** Whether JSON text nests deeper than the limit; counts brackets outside strings, in one pass. */
function nestsTooDeep(text: Buffer): boolean {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const byte = text[i];
    if (inString) {
      if (byte === 0x5c)
        i++; // a backslash escapes the next byte
      else if (byte === 0x22) inString = false;
    } else if (byte === 0x22) inString = true;
    else if (byte === 0x5b || byte === 0x7b) {
      if (++depth > MAX_JSON_DEPTH) return true;
    } else if (byte === 0x5d || byte === 0x7d) depth--;
  }
  return false;
}

/** Parses a JSON body; refuses text that is not JSON or nests deeper than MAX_JSON_DEPTH. */
export function parseJson(body: Buffer): ParsedJson {
  if (nestsTooDeep(body)) return { ok: false, tooDeep: true };
  try {
    return { ok: true, value: JSON.parse(body.toString('utf8')) };
  } catch {
    return { ok: false, tooDeep: false };
  }
}

/** The parsed value, or undefined for any refused body, for routes that check its shape anyway. */
export function jsonValue(parsed: ParsedJson): unknown {
  return parsed.ok ? parsed.value : undefined;
}

const LOOPBACK_HOSTNAMES = new Set(['127.0.0.1', 'localhost', '[::1]']);

/** Whether a URL's hostname (as URL gives it: lower case, IPv6 in brackets) names this machine. */
export function isLoopbackHostname(hostname: string): boolean {
  return LOOPBACK_HOSTNAMES.has(hostname);
}

/** Whether text holds a C0 control character or DEL; a NUL can never reach the database. */
export function hasControlCharacter(text: string): boolean {
  // eslint-disable-next-line no-control-regex -- finding control characters is the point
  return /[\u0000-\u001f\u007f]/.test(text);
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// The hosted API answers cross-origin calls from any page; the application's page
// runs on its own scheme and calls it with fetch.
const EXPOSED_HEADERS =
  'Content-Range, Content-Location, Preference-Applied, Range-Unit, X-Supabase-Api-Version';
const DEFAULT_ALLOWED_HEADERS =
  'authorization, x-client-info, apikey, content-type, x-retry-count, x-supabase-api-version, x-upsert, cache-control, prefer, accept-profile, content-profile, range';

export function corsHeaders(): Headers {
  return { 'Access-Control-Allow-Origin': '*', 'Access-Control-Expose-Headers': EXPOSED_HEADERS };
}

export function sendPreflight(req: IncomingMessage, res: ServerResponse): void {
  sendEmpty(res, 204, {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Methods': 'GET, HEAD, PUT, PATCH, POST, DELETE, OPTIONS',
    'Access-Control-Allow-Headers':
      header(req, 'access-control-request-headers') ?? DEFAULT_ALLOWED_HEADERS,
    'Access-Control-Max-Age': '3600',
  });
}
