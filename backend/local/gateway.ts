// What the hosted API gateway does before a request reaches a service: it demands
// a known API key, and turns the key or the bearer token into a role with claims.
import type { IncomingMessage } from 'node:http';
import type { Caller, Role } from './database';
import { verifyJwt } from './jwt';
import { header } from './http-util';

export interface ApiKeys {
  publishableKey: string;
  secretKey: string;
  jwtSecret: string;
}

export type KeyCheck = { ok: true; apiKeyRole: Role } | { ok: false; status: 401; body: object };

export function checkApiKey(req: IncomingMessage, url: URL, keys: ApiKeys): KeyCheck {
  const key = header(req, 'apikey') ?? url.searchParams.get('apikey') ?? undefined;
  if (key === undefined || key === '') {
    return {
      ok: false,
      status: 401,
      body: {
        message: 'No API key found in request',
        hint: 'No `apikey` request header or url param was found.',
      },
    };
  }
  if (key === keys.publishableKey) return { ok: true, apiKeyRole: 'anon' };
  if (key === keys.secretKey) return { ok: true, apiKeyRole: 'service_role' };
  return {
    ok: false,
    status: 401,
    body: {
      message: 'Invalid API key',
      hint: 'Double check your Supabase `anon` or `service_role` API key.',
    },
  };
}

export type TokenProblem = 'malformed' | 'signature' | 'expired' | 'role';

/** The caller a request acts as, or why its bearer token is refused. */
export type CallerCheck =
  | { ok: true; caller: Caller; userToken: boolean }
  | { ok: false; problem: TokenProblem; parts: number };

const ROLES: readonly Role[] = ['anon', 'authenticated', 'service_role'];

export function bearerToken(req: IncomingMessage): string | undefined {
  const value = header(req, 'authorization');
  const match = value === undefined ? null : /^Bearer\s+(.+)$/i.exec(value.trim());
  return match ? match[1] : undefined;
}

export function resolveCaller(req: IncomingMessage, apiKeyRole: Role, keys: ApiKeys): CallerCheck {
  const token = bearerToken(req);
  // The client sends the API key itself as the bearer when nobody is signed in.
  if (token === undefined || token === keys.publishableKey || token === keys.secretKey) {
    const role = token === keys.secretKey ? 'service_role' : apiKeyRole;
    return { ok: true, caller: { role, claims: { role } }, userToken: false };
  }
  const result = verifyJwt(token, keys.jwtSecret);
  if (!result.ok) return { ok: false, problem: result.reason, parts: token.split('.').length };
  const role = result.claims.role;
  if (typeof role !== 'string' || !(ROLES as readonly string[]).includes(role)) {
    return { ok: false, problem: 'role', parts: 3 };
  }
  return { ok: true, caller: { role: role as Role, claims: result.claims }, userToken: true };
}
