// /_local: what a developer or a test reads and switches on the stand-in itself,
// the mail that would have been sent and the signing service's behaviour. These
// answer no cross-origin calls, so no web page can read a sign-in link.
import type { PGlite } from '@electric-sql/pglite';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { latestMail } from './auth-links';
import { normalizeEmail } from './auth-users';
import { AuthError } from './auth-error';
import { parseJson, readBody, sendJson } from './http-util';
import { parseSigningMode, type SigningState } from './signing-api';

export async function handleLocal(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  path: string,
  db: PGlite,
  signing: SigningState,
): Promise<void> {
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
    const mode = parseSigningMode(parseJson((await readBody(req, 4096)) ?? Buffer.alloc(0)));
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
