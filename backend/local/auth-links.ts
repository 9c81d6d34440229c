// One-time sign-in links, the mail that carries them, and PKCE codes. Link
// tokens and codes are kept only as SHA-256 hashes.
import type { PGlite } from '@electric-sql/pglite';
import { createHash } from 'node:crypto';
import { AuthError } from './auth-error';
import { startSession, type SessionJson, type TokenSettings } from './auth-sessions';
import { findUserById, type UserRow } from './auth-users';
import type { Transaction } from './database';
import { randomToken, sha256Hex } from './secrets';

/** How long a mailed link and a PKCE code stay valid. */
export const LINK_LIFETIME_SECONDS = 3600;
export const FLOW_STATE_LIFETIME_SECONDS = 300;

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

export async function latestMail(
  db: PGlite,
  email: string,
): Promise<{ link: string; sent_at: Date } | undefined> {
  return (
    await db.query<{ link: string; sent_at: Date }>(
      'select link, sent_at from auth.outbox where email = $1',
      [email],
    )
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
    row.code_challenge === null
      ? null
      : { challenge: row.code_challenge, method: row.code_challenge_method ?? 's256' };
  return { user, challenge, redirectTo: row.redirect_to };
}

export async function createFlowState(
  tx: Transaction,
  userId: string,
  challenge: Challenge,
): Promise<string> {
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
      await tx.query<{
        user_id: string;
        code_challenge: string;
        code_challenge_method: ChallengeMethod;
        age: number;
      }>(
        `select user_id, code_challenge, code_challenge_method,
           extract(epoch from now() - created_at)::float8 as age
         from auth.flow_state where auth_code_hash = $1`,
        [hash],
      )
    ).rows[0];
    if (flow === undefined) {
      throw new AuthError(
        404,
        'flow_state_not_found',
        'invalid flow state, no valid flow state found',
      );
    }
    if (flow.age > FLOW_STATE_LIFETIME_SECONDS) {
      throw new AuthError(422, 'flow_state_expired', 'invalid flow state, flow state has expired');
    }
    if (
      !verifierMatches(verifier, {
        challenge: flow.code_challenge,
        method: flow.code_challenge_method,
      })
    ) {
      throw new AuthError(
        400,
        'bad_code_verifier',
        'code challenge does not match previously saved code verifier',
      );
    }
    const user = await findUserById(tx, flow.user_id);
    if (user === undefined) throw new AuthError(404, 'user_not_found', 'User not found');
    await tx.query('delete from auth.flow_state where auth_code_hash = $1', [hash]);
    return startSession(tx, user, 'otp', settings);
  });
}
