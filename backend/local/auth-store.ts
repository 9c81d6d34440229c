// Accounts, sessions, refresh tokens, one-time links and PKCE flow states, kept
// in the auth schema. Every bearer secret is stored only as its SHA-256 hash.
import type { PGlite } from '@electric-sql/pglite';
import { createHash } from 'node:crypto';
import type { Transaction } from './database';
import { AuthError } from './auth-error';
import { signJwt } from './jwt';
import { hashPassword, randomToken, sha256Hex } from './secrets';

type Queryable = PGlite | Transaction;

export interface UserRow {
  id: string;
  aud: string;
  role: string;
  email: string;
  encrypted_password: string | null;
  email_confirmed_at: Date | null;
  last_sign_in_at: Date | null;
  raw_app_meta_data: Record<string, unknown>;
  raw_user_meta_data: Record<string, unknown>;
  created_at: Date;
  updated_at: Date;
}

export interface TokenSettings {
  jwtSecret: string;
  issuer: string;
  accessTokenSeconds: number;
}

/** How long a mailed link and a PKCE code stay valid, and the refresh-token reuse grace. */
export const LINK_LIFETIME_SECONDS = 3600;
export const FLOW_STATE_LIFETIME_SECONDS = 300;
export const REFRESH_REUSE_SECONDS = 10;

const iso = (value: Date | null) => (value === null ? null : value.toISOString());

export function userJson(user: UserRow) {
  return {
    id: user.id,
    aud: user.aud,
    role: user.role,
    email: user.email,
    email_confirmed_at: iso(user.email_confirmed_at),
    phone: '',
    confirmed_at: iso(user.email_confirmed_at),
    last_sign_in_at: iso(user.last_sign_in_at),
    app_metadata: user.raw_app_meta_data,
    user_metadata: user.raw_user_meta_data,
    identities: [],
    created_at: iso(user.created_at),
    updated_at: iso(user.updated_at),
    is_anonymous: false,
  };
}

export function normalizeEmail(value: unknown): string {
  const email = typeof value === 'string' ? value.trim().toLowerCase() : '';
  if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email) || email.length > 255) {
    throw new AuthError(400, 'validation_failed', 'Unable to validate email address: invalid format');
  }
  return email;
}

export async function findUserByEmail(db: Queryable, email: string): Promise<UserRow | undefined> {
  return (await db.query<UserRow>('select * from auth.users where email = $1', [email])).rows[0];
}

export async function findUserById(db: Queryable, id: string): Promise<UserRow | undefined> {
  return (await db.query<UserRow>('select * from auth.users where id = $1', [id])).rows[0];
}

export const MIN_PASSWORD_LENGTH = 6;

export async function createUser(
  db: Queryable,
  email: string,
  password: string | undefined,
  confirmed: boolean,
  metadata: Record<string, unknown> = {},
): Promise<UserRow> {
  if (password !== undefined && password.length < MIN_PASSWORD_LENGTH) {
    throw new AuthError(422, 'weak_password', `Password should be at least ${MIN_PASSWORD_LENGTH} characters.`);
  }
  const hash = password === undefined ? null : await hashPassword(password);
  const result = await db.query<UserRow>(
    `insert into auth.users (email, encrypted_password, email_confirmed_at, raw_user_meta_data)
     values ($1, $2, case when $3 then now() end, $4)
     on conflict (email) do nothing returning *`,
    [email, hash, confirmed, JSON.stringify(metadata)],
  );
  if (result.rows.length === 0) {
    throw new AuthError(422, 'email_exists', 'A user with this email address has already been registered');
  }
  return result.rows[0];
}

/** Makes sure the seeded account exists, confirmed, with the given password. */
export async function seedUser(db: PGlite, email: string, password: string): Promise<void> {
  const hash = await hashPassword(password);
  await db.query(
    `insert into auth.users (email, encrypted_password, email_confirmed_at) values ($1, $2, now())
     on conflict (email) do update set encrypted_password = excluded.encrypted_password,
       email_confirmed_at = coalesce(auth.users.email_confirmed_at, now()), updated_at = now()`,
    [email, hash],
  );
}

// ---- sessions and tokens

export interface SessionJson {
  access_token: string;
  token_type: 'bearer';
  expires_in: number;
  expires_at: number;
  refresh_token: string;
  user: ReturnType<typeof userJson>;
}

function sessionJson(
  user: UserRow,
  session: { id: string; amr: string; created_at: Date },
  refreshToken: string,
  settings: TokenSettings,
): SessionJson {
  const now = Math.floor(Date.now() / 1000);
  const expiresAt = now + settings.accessTokenSeconds;
  const accessToken = signJwt(
    {
      aud: 'authenticated',
      exp: expiresAt,
      iat: now,
      iss: settings.issuer,
      sub: user.id,
      email: user.email,
      phone: '',
      app_metadata: user.raw_app_meta_data,
      user_metadata: user.raw_user_meta_data,
      role: 'authenticated',
      aal: 'aal1',
      amr: [{ method: session.amr, timestamp: Math.floor(session.created_at.getTime() / 1000) }],
      session_id: session.id,
      is_anonymous: false,
    },
    settings.jwtSecret,
  );
  return {
    access_token: accessToken,
    token_type: 'bearer',
    expires_in: settings.accessTokenSeconds,
    expires_at: expiresAt,
    refresh_token: refreshToken,
    user: userJson(user),
  };
}

async function addRefreshToken(tx: Transaction, sessionId: string, parentHash: string | null): Promise<string> {
  const token = randomToken(18);
  await tx.query('insert into auth.refresh_tokens (token_hash, session_id, parent_hash) values ($1, $2, $3)', [
    sha256Hex(token),
    sessionId,
    parentHash,
  ]);
  return token;
}

/** Starts a new session for a user who has just proved who they are. */
export async function startSession(
  tx: Transaction,
  user: UserRow,
  amr: 'password' | 'otp',
  settings: TokenSettings,
): Promise<SessionJson> {
  const session = (
    await tx.query<{ id: string; amr: string; created_at: Date }>(
      'insert into auth.sessions (user_id, amr) values ($1, $2) returning id, amr, created_at',
      [user.id, amr],
    )
  ).rows[0];
  const signedIn = (
    await tx.query<UserRow>('update auth.users set last_sign_in_at = now() where id = $1 returning *', [user.id])
  ).rows[0];
  const refreshToken = await addRefreshToken(tx, session.id, null);
  return sessionJson(signedIn, session, refreshToken, settings);
}

/**
 * Trades a refresh token for a new session token pair. A used token is refused,
 * and ends its session, unless it was replaced only moments ago: two processes
 * sharing one stored session may refresh at the same time.
 */
export async function refreshSession(db: PGlite, refreshToken: string, settings: TokenSettings): Promise<SessionJson> {
  // A reused token must end its session even though the request fails, so the
  // refusal is returned out of the transaction rather than thrown inside it.
  const outcome = await db.transaction(async (tx): Promise<SessionJson | AuthError> => {
    const hash = sha256Hex(refreshToken);
    const found = (
      await tx.query<{ session_id: string; revoked: boolean; replaced_at: Date | null }>(
        `select t.session_id, t.revoked,
                (select max(c.created_at) from auth.refresh_tokens c where c.parent_hash = t.token_hash) as replaced_at
         from auth.refresh_tokens t where t.token_hash = $1`,
        [hash],
      )
    ).rows[0];
    if (found === undefined) {
      return new AuthError(400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
    }
    if (found.revoked) {
      const replacedAgo = found.replaced_at === null ? Infinity : (Date.now() - found.replaced_at.getTime()) / 1000;
      if (replacedAgo > REFRESH_REUSE_SECONDS) {
        await tx.query('delete from auth.sessions where id = $1', [found.session_id]);
        return new AuthError(400, 'refresh_token_already_used', 'Invalid Refresh Token: Already Used');
      }
    }
    const session = (
      await tx.query<{ id: string; amr: string; created_at: Date; user_id: string }>(
        'select id, amr, created_at, user_id from auth.sessions where id = $1',
        [found.session_id],
      )
    ).rows[0];
    const user = await findUserById(tx, session.user_id);
    if (user === undefined) return new AuthError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
    await tx.query('update auth.refresh_tokens set revoked = true where token_hash = $1', [hash]);
    const next = await addRefreshToken(tx, session.id, hash);
    return sessionJson(user, session, next, settings);
  });
  if (outcome instanceof AuthError) throw outcome;
  return outcome;
}

export async function sessionExists(db: Queryable, sessionId: string): Promise<boolean> {
  return (await db.query('select 1 from auth.sessions where id = $1', [sessionId])).rows.length === 1;
}

export type LogoutScope = 'global' | 'local' | 'others';

/** Ends sessions; their refresh tokens go with them. */
export async function endSessions(db: PGlite, userId: string, sessionId: string, scope: LogoutScope): Promise<void> {
  if (scope === 'local') {
    await db.query('delete from auth.sessions where id = $1', [sessionId]);
  } else if (scope === 'others') {
    await db.query('delete from auth.sessions where user_id = $1 and id <> $2', [userId, sessionId]);
  } else {
    await db.query('delete from auth.sessions where user_id = $1', [userId]);
  }
}

// ---- one-time links and PKCE

export type ChallengeMethod = 's256' | 'plain';

export interface Challenge {
  challenge: string;
  method: ChallengeMethod;
}

/** Records a new sign-in link for an address, replacing any earlier one; returns its token. */
export async function recordLink(
  tx: Transaction,
  email: string,
  challenge: Challenge | null,
  redirectTo: string,
): Promise<string> {
  // A PKCE link's token says so, so that a failed verify can answer in the query.
  const token = (challenge ? 'pkce_' : '') + randomToken(32);
  await tx.query(
    `insert into auth.one_time_tokens (email, token_hash, code_challenge, code_challenge_method, redirect_to)
     values ($1, $2, $3, $4, $5)
     on conflict (email) do update set token_hash = excluded.token_hash, code_challenge = excluded.code_challenge,
       code_challenge_method = excluded.code_challenge_method, redirect_to = excluded.redirect_to, created_at = now()`,
    [email, sha256Hex(token), challenge?.challenge ?? null, challenge?.method ?? null, redirectTo],
  );
  return token;
}

export async function recordMail(tx: Transaction, email: string, link: string): Promise<void> {
  await tx.query(
    `insert into auth.outbox (email, link) values ($1, $2)
     on conflict (email) do update set link = excluded.link, sent_at = now()`,
    [email, link],
  );
}

export async function latestMail(db: PGlite, email: string): Promise<{ link: string; sent_at: Date } | undefined> {
  return (
    await db.query<{ link: string; sent_at: Date }>('select link, sent_at from auth.outbox where email = $1', [email])
  ).rows[0];
}

export interface UsedLink {
  user: UserRow;
  challenge: Challenge | null;
  redirectTo: string;
}

/** Uses up a link token; undefined when it is unknown or expired. Following it confirms the address. */
export async function consumeLink(tx: Transaction, token: string): Promise<UsedLink | undefined> {
  const row = (
    await tx.query<{
      email: string;
      code_challenge: string | null;
      code_challenge_method: ChallengeMethod | null;
      redirect_to: string;
      age: number;
    }>(
      `delete from auth.one_time_tokens where token_hash = $1
       returning email, code_challenge, code_challenge_method, redirect_to,
         extract(epoch from now() - created_at)::float8 as age`,
      [sha256Hex(token)],
    )
  ).rows[0];
  if (row === undefined || row.age > LINK_LIFETIME_SECONDS) return undefined;
  const user = (
    await tx.query<UserRow>(
      `update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()), updated_at = now()
       where email = $1 returning *`,
      [row.email],
    )
  ).rows[0];
  if (user === undefined) return undefined;
  const challenge =
    row.code_challenge === null ? null : { challenge: row.code_challenge, method: row.code_challenge_method ?? 's256' };
  return { user, challenge, redirectTo: row.redirect_to };
}

export async function createFlowState(tx: Transaction, userId: string, challenge: Challenge): Promise<string> {
  const code = crypto.randomUUID();
  await tx.query(
    'insert into auth.flow_state (auth_code_hash, user_id, code_challenge, code_challenge_method) values ($1, $2, $3, $4)',
    [sha256Hex(code), userId, challenge.challenge, challenge.method],
  );
  return code;
}

function verifierMatches(verifier: string, challenge: Challenge): boolean {
  if (challenge.method === 'plain') return verifier === challenge.challenge;
  return createHash('sha256').update(verifier).digest('base64url') === challenge.challenge;
}

/** Exchanges a code and its verifier for a new session; the code is single-use. */
export async function exchangeCode(
  db: PGlite,
  code: string,
  verifier: string,
  settings: TokenSettings,
): Promise<SessionJson> {
  return db.transaction(async (tx) => {
    const hash = sha256Hex(code);
    const flow = (
      await tx.query<{ user_id: string; code_challenge: string; code_challenge_method: ChallengeMethod; age: number }>(
        `select user_id, code_challenge, code_challenge_method,
           extract(epoch from now() - created_at)::float8 as age
         from auth.flow_state where auth_code_hash = $1`,
        [hash],
      )
    ).rows[0];
    if (flow === undefined) {
      throw new AuthError(404, 'flow_state_not_found', 'invalid flow state, no valid flow state found');
    }
    if (flow.age > FLOW_STATE_LIFETIME_SECONDS) {
      throw new AuthError(422, 'flow_state_expired', 'invalid flow state, flow state has expired');
    }
    if (!verifierMatches(verifier, { challenge: flow.code_challenge, method: flow.code_challenge_method })) {
      throw new AuthError(400, 'bad_code_verifier', 'code challenge does not match previously saved code verifier');
    }
    const user = await findUserById(tx, flow.user_id);
    if (user === undefined) throw new AuthError(404, 'user_not_found', 'User not found');
    await tx.query('delete from auth.flow_state where auth_code_hash = $1', [hash]);
    return startSession(tx, user, 'otp', settings);
  });
}
