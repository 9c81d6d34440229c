// /_local: what a developer or a test reads and switches on the stand-in itself,
// the mail that would have been sent and the signing service's behaviour. These
// answer no cross-origin calls, and only requests addressed to the loopback
// address and port the server listens on, so no web page can read a sign-in link,
// not even through a name of its own that it makes resolve to this machine.
import type { PGlite } from '@electric-sql/pglite';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { isIP } from 'node:net';
import { latestMail } from './auth-links';
import { normalizeEmail } from './auth-users';
import { AuthError } from './auth-error';
import { header, isLoopbackHostname, jsonValue, parseJson, readBody, sendJson } from './http-util';
import { parseSigningMode, type SigningState } from './signing-api';

export interface LocalContext {
  db: PGlite;
  signing: SigningState;
  /** The port the server listens on. */
  port: number;
}

function isLoopbackAddress(address: string | undefined): boolean {
  const ip = address?.replace(/^::ffff:/i, '') ?? '';
  return ip === '::1' || (isIP(ip) === 4 && ip.startsWith('127.'));
}

/** Whether the request came in on a loopback address and its Host names a loopback host with this port. */
function addressedHere(req: IncomingMessage, port: number): boolean {
  const host = /^(.+):(\d+)$/.exec(header(req, 'host') ?? '');
  return (
    host !== null &&
    isLoopbackHostname(host[1].toLowerCase()) &&
    Number(host[2]) === port &&
    isLoopbackAddress(req.socket.localAddress)
  );
}

export async function handleLocal(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  path: string,
  { db, signing, port }: LocalContext,
): Promise<void> {
  if (!addressedHere(req, port)) {
    return sendJson(res, 403, {
      error: `The local endpoints answer only requests addressed to 127.0.0.1:${port} or localhost:${port}.`,
    });
  }
  const route = `${req.method} ${path}`;
  if (route === 'GET /mail') {
    let email: string;
    try {
      email = normalizeEmail(url.searchParams.get('email'));
    } catch (error) {
      if (error instanceof AuthError)
        return sendJson(res, 400, { error: 'The email parameter is not an e-mail address.' });
      throw error;
    }
    const mail = await latestMail(db, email);
    if (mail === undefined)
      return sendJson(res, 404, { error: `No sign-in link has been sent to ${email}.` });
    return sendJson(res, 200, { email, link: mail.link, sentAt: mail.sent_at.toISOString() });
  }
  if (route === 'GET /sign') return sendJson(res, 200, signing.current);
  if (route === 'PUT /sign') {
    const body = (await readBody(req, 4096)) ?? Buffer.alloc(0);
    const mode = parseSigningMode(jsonValue(parseJson(body)));
    if (typeof mode === 'string') return sendJson(res, 400, { error: mode });
    signing.current = mode;
    return sendJson(res, 200, mode);
  }
  if (route === 'GET /sign/last') {
    if (signing.last === null)
      return sendJson(res, 404, { error: 'No signing request has arrived yet.' });
    return sendJson(res, 200, signing.last);
  }
  sendJson(res, 404, { error: `There is no local endpoint ${route}.` });
}
