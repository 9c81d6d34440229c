// Sessions and their tokens: signed access tokens, and rotating refresh tokens
// kept only as SHA-256 hashes.
import type { PGlite } from '@electric-sql/pglite';
import { AuthError } from './auth-error';
import { findUserById, userJson, type Queryable, type UserRow } from './auth-users';
import type { Transaction } from './database';
import { signJwt } from './jwt';
import { randomToken, sha256Hex } from './secrets';

export interface TokenSettings {
  jwtSecret: string;
  issuer: string;
  accessTokenSeconds: number;
}

/** How long a replaced refresh token is still honoured. */
export const REFRESH_REUSE_SECONDS = 10;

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

async function addRefreshToken(
  tx: Transaction,
  sessionId: string,
  parentHash: string | null,
): Promise<string> {
  const token = randomToken(18);
  await tx.query(
    'insert into auth.refresh_tokens (token_hash, session_id, parent_hash) values ($1, $2, $3)',
    [sha256Hex(token), sessionId, parentHash],
  );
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
    await tx.query<UserRow>(
      'update auth.users set last_sign_in_at = now() where id = $1 returning *',
      [user.id],
    )
  ).rows[0];
  const refreshToken = await addRefreshToken(tx, session.id, null);
  return sessionJson(signedIn, session, refreshToken, settings);
}

/**
 * Trades a refresh token for a new session token pair. A used token is refused,
 * and ends its session, unless it was replaced only moments ago: two processes
 * sharing one stored session may refresh at the same time.
 */
export async function refreshSession(
  db: PGlite,
  refreshToken: string,
  settings: TokenSettings,
): Promise<SessionJson> {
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
      return new AuthError(
        400,
        'refresh_token_not_found',
        'Invalid Refresh Token: Refresh Token Not Found',
      );
    }
    if (found.revoked) {
      const replacedAgo =
        found.replaced_at === null ? Infinity : (Date.now() - found.replaced_at.getTime()) / 1000;
      if (replacedAgo > REFRESH_REUSE_SECONDS) {
        await tx.query('delete from auth.sessions where id = $1', [found.session_id]);
        return new AuthError(
          400,
          'refresh_token_already_used',
          'Invalid Refresh Token: Already Used',
        );
      }
    }
    const session = (
      await tx.query<{ id: string; amr: string; created_at: Date; user_id: string }>(
        'select id, amr, created_at, user_id from auth.sessions where id = $1',
        [found.session_id],
      )
    ).rows[0];
    const user = await findUserById(tx, session.user_id);
    if (user === undefined)
      return new AuthError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
    await tx.query('update auth.refresh_tokens set revoked = true where token_hash = $1', [hash]);
    const next = await addRefreshToken(tx, session.id, hash);
    return sessionJson(user, session, next, settings);
  });
  if (outcome instanceof AuthError) throw outcome;
  return outcome;
}

export async function sessionExists(db: Queryable, sessionId: string): Promise<boolean> {
  return (
    (await db.query('select 1 from auth.sessions where id = $1', [sessionId])).rows.length === 1
  );
}

export type LogoutScope = 'global' | 'local' | 'others';

/** Ends sessions; their refresh tokens go with them. */
export async function endSessions(
  db: PGlite,
  userId: string,
  sessionId: string,
  scope: LogoutScope,
): Promise<void> {
  if (scope === 'local') {
    await db.query('delete from auth.sessions where id = $1', [sessionId]);
  } else if (scope === 'others') {
    await db.query('delete from auth.sessions where user_id = $1 and id <> $2', [
      userId,
      sessionId,
    ]);
  } else {
    await db.query('delete from auth.sessions where user_id = $1', [userId]);
  }
}
