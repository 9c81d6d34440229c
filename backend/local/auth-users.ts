// Accounts in auth.users: lookup, creation, the seeded test account, and the
// user record as the auth service returns it.
import type { PGlite } from '@electric-sql/pglite';
import { AuthError } from './auth-error';
import { isDatabaseError } from './rest-error';
import type { Transaction } from './database';
import { hasControlCharacter } from './http-util';
import { hashPassword } from './secrets';

export type Queryable = PGlite | Transaction;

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
  if (
    !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email) ||
    email.length > 255 ||
    hasControlCharacter(email)
  ) {
    throw new AuthError(
      400,
      'validation_failed',
      'Unable to validate email address: invalid format',
    );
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

/**
 * The largest user metadata, as JSON text. Every access token carries it, base64url
 * encoded: at 4 KB a token stays under 6.5 KB, below the 8 KB that common proxies
 * allow one header line and Node's 16 KB for all of a request's headers, so no
 * account can be given tokens that its own requests cannot carry.
 */
export const MAX_USER_METADATA_BYTES = 4096;

function metadataJson(metadata: Record<string, unknown>): string {
  const json = JSON.stringify(metadata);
  if (Buffer.byteLength(json) > MAX_USER_METADATA_BYTES) {
    throw new AuthError(
      400,
      'validation_failed',
      `User metadata must not be larger than ${MAX_USER_METADATA_BYTES} bytes`,
    );
  }
  return json;
}

export async function createUser(
  db: Queryable,
  email: string,
  password: string | undefined,
  confirmed: boolean,
  metadata: Record<string, unknown> = {},
): Promise<UserRow> {
  if (password !== undefined && password.length < MIN_PASSWORD_LENGTH) {
    throw new AuthError(
      422,
      'weak_password',
      `Password should be at least ${MIN_PASSWORD_LENGTH} characters.`,
    );
  }
  const json = metadataJson(metadata);
  const hash = password === undefined ? null : await hashPassword(password);
  const result = await db
    .query<UserRow>(
      `insert into auth.users (email, encrypted_password, email_confirmed_at, raw_user_meta_data)
       values ($1, $2, case when $3 then now() end, $4)
       on conflict (email) do nothing returning *`,
      [email, hash, confirmed, json],
    )
    .catch((error: unknown) => {
      // jsonb holds no NUL character, escaped or not.
      if (isDatabaseError(error) && error.code === '22P05')
        throw new AuthError(
          400,
          'validation_failed',
          'User metadata must not contain NUL characters',
        );
      throw error;
    });
  if (result.rows.length === 0) {
    throw new AuthError(
      422,
      'email_exists',
      'A user with this email address has already been registered',
    );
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
