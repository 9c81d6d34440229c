// auth/v1: the e-mail link with PKCE, the token grants, the user, logout and the
// admin endpoint that creates users, answering as the hosted auth service does.
import type { PGlite } from '@electric-sql/pglite';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { AUTH_API_VERSION, AuthError, sendAuthError } from './auth-error';
import { chooseRedirect, withParams } from './auth-redirects';
import {
  consumeLink,
  createFlowState,
  exchangeCode,
  recordLink,
  recordMail,
  type Challenge,
} from './auth-links';
import {
  endSessions,
  refreshSession,
  sessionExists,
  startSession,
  type LogoutScope,
  type TokenSettings,
} from './auth-sessions';
import {
  createUser,
  findUserByEmail,
  findUserById,
  normalizeEmail,
  userJson,
  type UserRow,
} from './auth-users';
import { bearerToken, resolveCaller, type ApiKeys, type TokenProblem } from './gateway';
import {
  corsHeaders,
  hasControlCharacter,
  isPlainObject,
  JSON_TOO_DEEP,
  parseJson,
  readBody,
  redirect,
  sendEmpty,
  sendJson,
  type Headers,
} from './http-util';
import { verifyJwt } from './jwt';
import { verifyPassword } from './secrets';

export interface AuthContext {
  db: PGlite;
  keys: ApiKeys;
  baseUrl: string;
  tokens: TokenSettings;
}

const BODY_LIMIT = 64 * 1024;

function responseHeaders(): Headers {
  return { ...corsHeaders(), 'X-Supabase-Api-Version': AUTH_API_VERSION };
}

async function jsonBody(req: IncomingMessage): Promise<Record<string, unknown>> {
  const body = await readBody(req, BODY_LIMIT);
  if (body === null) throw new AuthError(413, 'request_too_large', 'Request body too large');
  const parsed = body.length === 0 ? { ok: true as const, value: {} } : parseJson(body);
  if (!parsed.ok && parsed.tooDeep) throw new AuthError(400, 'bad_json', JSON_TOO_DEEP);
  if (!parsed.ok || !isPlainObject(parsed.value))
    throw new AuthError(400, 'bad_json', 'Could not parse request body as JSON');
  return parsed.value;
}

function optionalString(body: Record<string, unknown>, name: string): string | undefined {
  const value = body[name];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string')
    throw new AuthError(400, 'bad_json', `The field ${name} must be a string`);
  return value;
}

const TOKEN_PROBLEM_TEXT: Record<TokenProblem, string> = {
  malformed: 'token is malformed',
  signature: 'signature is invalid',
  expired: 'token has invalid claims: token is expired',
  role: 'token has an unknown role',
};

function badJwt(problem: TokenProblem): AuthError {
  return new AuthError(
    403,
    'bad_jwt',
    `invalid JWT: unable to parse or verify signature, ${TOKEN_PROBLEM_TEXT[problem]}`,
  );
}

/** The signed-in user and session a request's access token names, both still existing. */
async function requireUser(
  req: IncomingMessage,
  ctx: AuthContext,
): Promise<{ user: UserRow; sessionId: string }> {
  const token = bearerToken(req);
  if (token === undefined || token === ctx.keys.publishableKey || token === ctx.keys.secretKey) {
    throw new AuthError(401, 'no_authorization', 'This endpoint requires a valid Bearer token');
  }
  const result = verifyJwt(token, ctx.keys.jwtSecret);
  if (!result.ok) throw badJwt(result.reason);
  const { sub, session_id: sessionId } = result.claims;
  if (typeof sub !== 'string' || sub === '')
    throw new AuthError(403, 'bad_jwt', 'invalid claim: missing sub claim');
  if (typeof sessionId !== 'string' || !(await sessionExists(ctx.db, sessionId))) {
    throw new AuthError(
      403,
      'session_not_found',
      'Session from session_id claim in JWT does not exist',
    );
  }
  const user = await findUserById(ctx.db, sub);
  if (user === undefined)
    throw new AuthError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
  return { user, sessionId };
}

function readChallenge(body: Record<string, unknown>): Challenge | null {
  const challenge = optionalString(body, 'code_challenge') ?? '';
  const method = (optionalString(body, 'code_challenge_method') ?? '').toLowerCase();
  if (challenge === '' && method === '') return null;
  if (challenge === '' || method === '') {
    throw new AuthError(
      400,
      'validation_failed',
      'PKCE flow requires code_challenge_method and code_challenge',
    );
  }
  if (method !== 's256' && method !== 'plain') {
    throw new AuthError(400, 'validation_failed', 'code challenge method not supported');
  }
  if (!/^[A-Za-z0-9._~-]{43,128}$/.test(challenge)) {
    throw new AuthError(
      400,
      'validation_failed',
      'code challenge has to be between 43 and 128 characters',
    );
  }
  return { challenge, method };
}

async function requestLink(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  ctx: AuthContext,
): Promise<void> {
  const body = await jsonBody(req);
  if (body.phone !== undefined)
    throw new AuthError(422, 'phone_provider_disabled', 'Phone logins are disabled');
  const email = normalizeEmail(body.email);
  const challenge = readChallenge(body);
  const createIfMissing = body.create_user !== false;
  const redirectTo = chooseRedirect(url.searchParams.get('redirect_to'));
  await ctx.db.transaction(async (tx) => {
    let user = await findUserByEmail(tx, email);
    if (user === undefined) {
      if (!createIfMissing) throw new AuthError(422, 'otp_disabled', 'Signups not allowed for otp');
      const data = isPlainObject(body.data) ? body.data : {};
      user = await createUser(tx, email, undefined, false, data);
    }
    const token = await recordLink(tx, email, challenge, redirectTo);
    const type = user.email_confirmed_at === null ? 'signup' : 'magiclink';
    const link = new URL(`${ctx.baseUrl}/auth/v1/verify`);
    link.search = new URLSearchParams({ token, type, redirect_to: redirectTo }).toString();
    await recordMail(tx, email, link.toString());
  });
  sendJson(res, 200, {}, responseHeaders());
}

/** The followed link: redirects with a code (PKCE) or with the session in the fragment. */
async function verifyLink(res: ServerResponse, url: URL, ctx: AuthContext): Promise<void> {
  const token = url.searchParams.get('token') ?? '';
  const type = url.searchParams.get('type') ?? '';
  const isPkce = token.startsWith('pkce_');
  const used = ['magiclink', 'signup', 'email'].includes(type)
    ? await ctx.db.transaction(async (tx) => {
        const link = await consumeLink(tx, token);
        if (link === undefined) return undefined;
        if (link.challenge !== null)
          return {
            to: link.redirectTo,
            code: await createFlowState(tx, link.user.id, link.challenge),
          };
        return {
          to: link.redirectTo,
          session: await startSession(tx, link.user, 'otp', ctx.tokens),
        };
      })
    : undefined;
  if (used === undefined) {
    const to = chooseRedirect(url.searchParams.get('redirect_to'));
    const error = {
      error: 'access_denied',
      error_code: 'otp_expired',
      error_description: 'Email link is invalid or has expired',
    };
    redirect(res, withParams(to, error, !isPkce));
    return;
  }
  if (used.code !== undefined) {
    redirect(res, withParams(used.to, { code: used.code }, false));
    return;
  }
  const session = used.session!;
  redirect(
    res,
    withParams(
      used.to,
      {
        access_token: session.access_token,
        expires_at: String(session.expires_at),
        expires_in: String(session.expires_in),
        refresh_token: session.refresh_token,
        token_type: 'bearer',
        type,
      },
      true,
    ),
  );
}

async function grantToken(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  ctx: AuthContext,
): Promise<void> {
  const grantType = url.searchParams.get('grant_type');
  const body = await jsonBody(req);
  let session;
  if (grantType === 'password') {
    const email = optionalString(body, 'email') ?? '';
    const password = optionalString(body, 'password') ?? '';
    const user =
      email === '' || hasControlCharacter(email)
        ? undefined
        : await findUserByEmail(ctx.db, email.trim().toLowerCase());
    if (user === undefined || !(await verifyPassword(password, user.encrypted_password))) {
      throw new AuthError(400, 'invalid_credentials', 'Invalid login credentials');
    }
    if (user.email_confirmed_at === null)
      throw new AuthError(400, 'email_not_confirmed', 'Email not confirmed');
    session = await ctx.db.transaction((tx) => startSession(tx, user, 'password', ctx.tokens));
  } else if (grantType === 'pkce') {
    const code = optionalString(body, 'auth_code') ?? '';
    const verifier = optionalString(body, 'code_verifier') ?? '';
    if (code === '' || verifier === '') {
      throw new AuthError(
        400,
        'validation_failed',
        'invalid request: both auth code and code verifier should be non-empty',
      );
    }
    session = await exchangeCode(ctx.db, code, verifier, ctx.tokens);
  } else if (grantType === 'refresh_token') {
    const token = optionalString(body, 'refresh_token') ?? '';
    if (token === '') throw new AuthError(400, 'validation_failed', 'refresh_token required');
    session = await refreshSession(ctx.db, token, ctx.tokens);
  } else {
    sendJson(
      res,
      400,
      { error: 'unsupported_grant_type', error_description: '' },
      responseHeaders(),
    );
    return;
  }
  sendJson(res, 200, session, responseHeaders());
}

async function logout(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  ctx: AuthContext,
): Promise<void> {
  const scope = url.searchParams.get('scope') ?? 'global';
  if (!['global', 'local', 'others'].includes(scope)) {
    throw new AuthError(400, 'validation_failed', `Unsupported logout scope "${scope}"`);
  }
  const { user, sessionId } = await requireUser(req, ctx);
  await endSessions(ctx.db, user.id, sessionId, scope as LogoutScope);
  sendEmpty(res, 204, responseHeaders());
}

async function adminCreateUser(
  req: IncomingMessage,
  res: ServerResponse,
  ctx: AuthContext,
): Promise<void> {
  const caller = resolveCaller(req, 'anon', ctx.keys);
  if (!caller.ok) throw badJwt(caller.problem);
  if (caller.caller.role !== 'service_role')
    throw new AuthError(403, 'not_admin', 'User not allowed');
  const body = await jsonBody(req);
  const email = normalizeEmail(body.email);
  const password = optionalString(body, 'password');
  const metadata = isPlainObject(body.user_metadata) ? body.user_metadata : {};
  const user = await ctx.db.transaction((tx) =>
    createUser(tx, email, password, body.email_confirm === true, metadata),
  );
  sendJson(res, 200, userJson(user), responseHeaders());
}

/** Whether the route needs the API key: the mailed link is opened by a browser without one. */
export function authRouteIsOpen(method: string, path: string): boolean {
  return method === 'GET' && path === '/verify';
}

export async function handleAuth(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  path: string,
  ctx: AuthContext,
): Promise<void> {
  try {
    const route = `${req.method} ${path}`;
    if (route === 'POST /otp') return await requestLink(req, res, url, ctx);
    if (route === 'GET /verify') return await verifyLink(res, url, ctx);
    if (route === 'POST /token') return await grantToken(req, res, url, ctx);
    if (route === 'GET /user')
      return sendJson(res, 200, userJson((await requireUser(req, ctx)).user), responseHeaders());
    if (route === 'POST /logout') return await logout(req, res, url, ctx);
    if (route === 'POST /admin/users') return await adminCreateUser(req, res, ctx);
    throw new AuthError(404, 'not_found', 'Not Found');
  } catch (error) {
    if (!(error instanceof AuthError)) throw error;
    sendAuthError(req, res, error, responseHeaders());
  }
}
