// Errors of the auth service, in the two body shapes it answers with: the current
// one for clients that send X-Supabase-Api-Version, the older one otherwise.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { header, sendJson, type Headers } from './http-util';

export const AUTH_API_VERSION = '2024-01-01';

export class AuthError extends Error {
  constructor(
    readonly status: number,
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

export function sendAuthError(
  req: IncomingMessage,
  res: ServerResponse,
  error: AuthError,
  headers: Headers,
): void {
  const version = header(req, 'x-supabase-api-version') ?? '';
  const body =
    version >= AUTH_API_VERSION
      ? { code: error.code, message: error.message }
      : { code: error.status, error_code: error.code, msg: error.message };
  sendJson(res, error.status, body, headers);
}
