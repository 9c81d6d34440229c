// Tokens of signed object addresses: an HS256 token naming one object and when
// it stops working, as the hosted storage makes them.
import { createHmac } from 'node:crypto';
import { signJwt, verifyJwt } from './jwt';

/**
 * A key of its own, derived from the stand-in's secret: an address token must
 * never pass as an access token, nor an access token as an address token.
 */
function tokenKey(jwtSecret: string): string {
  return createHmac('sha256', jwtSecret)
    .update('flowkiln-local signed object address')
    .digest('hex');
}

/** A token for "<bucket>/<object name>", valid for `expiresIn` seconds from `nowSeconds`. */
export function signObjectToken(
  objectUrl: string,
  expiresIn: number,
  jwtSecret: string,
  nowSeconds = Math.floor(Date.now() / 1000),
): string {
  return signJwt(
    { url: objectUrl, iat: nowSeconds, exp: nowSeconds + expiresIn },
    tokenKey(jwtSecret),
  );
}

export type TokenCheck =
  { ok: true } | { ok: false; error: 'InvalidJWT' | 'InvalidSignature'; message: string };

const JWT_MESSAGES = {
  malformed: 'jwt malformed',
  signature: 'invalid signature',
  expired: 'jwt expired',
} as const;

/** Whether the token is intact, unexpired and made for exactly this object. */
export function checkObjectToken(
  token: string,
  objectUrl: string,
  jwtSecret: string,
  nowSeconds = Date.now() / 1000,
): TokenCheck {
  const verified = verifyJwt(token, tokenKey(jwtSecret), nowSeconds);
  if (!verified.ok)
    return { ok: false, error: 'InvalidJWT', message: JWT_MESSAGES[verified.reason] };
  if (verified.claims.url !== objectUrl) {
    return {
      ok: false,
      error: 'InvalidSignature',
      message: 'The url do not match the signature',
    };
  }
  return { ok: true };
}

/**
 * The attachment header for a file name the address asks for. The quoted name
 * keeps only printable ASCII without quotes or backslashes; any other name is
 * also given whole, percent-encoded, in filename*.
 */
export function attachmentDisposition(fileName: string): string {
  if (fileName === '') return 'attachment';
  const plain = fileName.replace(/[^\x20-\x7e]|["\\]/g, '_');
  if (plain === fileName) return `attachment; filename="${plain}"`;
  const encoded = encodeURIComponent(fileName).replace(
    /['()*]/g,
    (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`,
  );
  return `attachment; filename="${plain}"; filename*=UTF-8''${encoded}`;
}
