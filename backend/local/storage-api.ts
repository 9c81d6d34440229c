// storage/v1: upload without overwrite, download, remove and signed addresses,
// each object row written and read under the caller's role so the bucket's
// policies decide; only the GET of a signed address goes by its token instead.
import type { PGlite } from '@electric-sql/pglite';
import { createHash } from 'node:crypto';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { asCaller, asOwner, type Caller, type Role, type Transaction } from './database';
import { resolveCaller, type ApiKeys, type TokenProblem } from './gateway';
import {
  corsHeaders,
  hasControlCharacter,
  header,
  isPlainObject,
  jsonValue,
  mediaType,
  parseJson,
  readBody,
  send,
  sendJson,
} from './http-util';
import { attachmentDisposition, checkObjectToken, signObjectToken } from './object-tokens';
import { isDatabaseError } from './rest-error';

export interface StorageContext {
  db: PGlite;
  keys: ApiKeys;
}

/**
 * The largest upload body. The bucket holds signed shortcuts: real ones are
 * compressed archives, typically well under a megabyte. This stand-in's own
 * signer returns the compiled text uncompressed, and a project file at its size
 * limit (2,000,000 bytes) of ordinary text compiles to about 2 MB: the limit
 * leaves twice that. The embedded database blocks every other request while it
 * stores an object, so a small limit also keeps one upload from holding up the
 * others for long. The body is read only up to here.
 */
export const UPLOAD_LIMIT = 4 * 1024 * 1024;
const MAX_KEY_BYTES = 1024;
const MAX_BUCKET_NAME_BYTES = 100;

/**
 * A storage failure: HTTP 400 (500 for its own faults, 413 for a body too large
 * to read) with the specific status in the body.
 */
export class StorageError extends Error {
  constructor(
    readonly statusCode: number,
    readonly error: string,
    message: string,
  ) {
    super(message);
  }

  get httpStatus(): number {
    return this.statusCode === 500 || this.statusCode === 413 ? this.statusCode : 400;
  }
}

const bucketNotFound = () => new StorageError(404, 'Bucket not found', 'Bucket not found');
const tooLarge = () =>
  new StorageError(413, 'Payload too large', 'The object exceeded the maximum allowed size');
const invalidKey = (key: string) => new StorageError(400, 'InvalidKey', `Invalid key: ${key}`);
const invalidBucketName = (name: string) =>
  new StorageError(400, 'InvalidBucketName', `Invalid bucket name: ${name}`);

const TOKEN_MESSAGES: Record<TokenProblem, string> = {
  malformed: 'jwt malformed',
  signature: 'invalid signature',
  expired: 'jwt expired',
  role: 'invalid role',
};

function sendStorageError(res: ServerResponse, error: StorageError): void {
  const body = { statusCode: String(error.statusCode), error: error.error, message: error.message };
  sendJson(res, error.httpStatus, body, corsHeaders());
}

function fromDatabase(error: unknown): StorageError {
  if (!isDatabaseError(error)) throw error;
  if (error.code === '23505')
    return new StorageError(409, 'Duplicate', 'The resource already exists');
  if (error.code === '42501')
    return new StorageError(403, 'Unauthorized', 'new row violates row-level security policy');
  // Data exceptions are values the request sent, such as a NUL in a form field.
  if (error.code.startsWith('22')) return new StorageError(400, 'InvalidRequest', error.message);
  return new StorageError(500, 'DatabaseError', error.message);
}

/**
 * An object name stays one key inside its bucket: no empty, "." or ".." parts
 * and no control characters, so a path can never step out of a folder.
 */
function checkKey(key: string): string {
  const parts = key.split('/');
  const badPart = parts.some((part) => part === '' || part === '.' || part === '..');
  if (badPart || hasControlCharacter(key) || Buffer.byteLength(key) > MAX_KEY_BYTES)
    throw invalidKey(key);
  return key;
}

/** A bucket name that can name a bucket at all; the database decides whether it does. */
function checkBucketName(name: string): string {
  if (name === '' || hasControlCharacter(name) || Buffer.byteLength(name) > MAX_BUCKET_NAME_BYTES)
    throw invalidBucketName(name);
  return name;
}

function decodePath(raw: string): string {
  try {
    return decodeURIComponent(raw);
  } catch {
    throw invalidKey(raw);
  }
}

interface Bucket {
  id: string;
  file_size_limit: string | number | null;
  allowed_mime_types: string[] | null;
}

async function findBucket(db: PGlite, id: string): Promise<Bucket> {
  const bucket = (
    await db.query<Bucket>(
      'select id, file_size_limit, allowed_mime_types from storage.buckets where id = $1',
      [id],
    )
  ).rows[0];
  if (bucket === undefined) throw bucketNotFound();
  return bucket;
}

interface Upload {
  data: Buffer;
  contentType: string;
  cacheControl: string;
}

async function readUpload(req: IncomingMessage): Promise<Upload> {
  const body = await readBody(req, UPLOAD_LIMIT);
  if (body === null) throw tooLarge();
  const contentType = header(req, 'content-type') ?? 'application/octet-stream';
  const cacheControl = header(req, 'cache-control') ?? 'no-cache';
  if (mediaType(contentType) !== 'multipart/form-data')
    return { data: body, contentType, cacheControl };
  // Blobs and files arrive as a form whose one file part is the object.
  let form: FormData;
  try {
    form = await new Request('http://local/', {
      method: 'POST',
      headers: { 'content-type': contentType },
      body: new Uint8Array(body),
    }).formData();
  } catch {
    throw new StorageError(400, 'InvalidRequest', 'The multipart body could not be read');
  }
  const file = [...form.values()].find((value): value is File => typeof value !== 'string');
  if (file === undefined) throw new StorageError(400, 'InvalidRequest', 'No content provided');
  const control = form.get('cacheControl');
  return {
    data: Buffer.from(await file.arrayBuffer()),
    contentType: file.type || 'application/octet-stream',
    cacheControl: typeof control === 'string' ? `max-age=${control}` : cacheControl,
  };
}

function checkBucketRules(bucket: Bucket, upload: Upload): void {
  if (bucket.file_size_limit !== null && upload.data.length > Number(bucket.file_size_limit)) {
    throw tooLarge();
  }
  const type = mediaType(upload.contentType);
  if (
    bucket.allowed_mime_types !== null &&
    bucket.allowed_mime_types.length > 0 &&
    !bucket.allowed_mime_types.includes(type)
  ) {
    throw new StorageError(415, 'invalid_mime_type', `mime type ${type} is not supported`);
  }
}

async function upload(
  req: IncomingMessage,
  res: ServerResponse,
  bucketId: string,
  key: string,
  caller: Caller,
  ctx: StorageContext,
) {
  const bucket = await findBucket(ctx.db, bucketId);
  const file = await readUpload(req);
  checkBucketRules(bucket, file);
  const upsert = header(req, 'x-upsert') === 'true';
  const owner = typeof caller.claims.sub === 'string' ? caller.claims.sub : null;
  const metadata = {
    eTag: `"${createHash('md5').update(file.data).digest('hex')}"`,
    size: file.data.length,
    mimetype: file.contentType,
    cacheControl: file.cacheControl,
    lastModified: new Date().toISOString(),
    contentLength: file.data.length,
    httpStatusCode: 200,
  };
  // Overwriting goes through an update, which only an update policy allows.
  const conflict = upsert
    ? `on conflict (bucket_id, name) do update set metadata = excluded.metadata, owner = excluded.owner,
         owner_id = excluded.owner_id, updated_at = now()`
    : '';
  let id: string;
  try {
    id = await asCaller(ctx.db, caller, async (tx) => {
      const row = (
        await tx.query<{ id: string }>(
          `insert into storage.objects (bucket_id, name, owner, owner_id, metadata) values ($1, $2, $3, $4, $5)
           ${conflict} returning id`,
          [bucketId, key, owner, owner, JSON.stringify(metadata)],
        )
      ).rows[0];
      await asOwner(tx);
      // Bytes travel as base64 text: the driver's own binary parameters are
      // dozens of times slower, and the database blocks every other request meanwhile.
      await tx.query(
        `insert into storage.object_data (object_id, data) values ($1, decode($2, 'base64'))
         on conflict (object_id) do update set data = excluded.data`,
        [row.id, file.data.toString('base64')],
      );
      return row.id;
    });
  } catch (error) {
    throw fromDatabase(error);
  }
  sendJson(res, 200, { Key: `${bucketId}/${key}`, Id: id }, corsHeaders());
}

interface StoredObject {
  type: string;
  data: Buffer;
}

/** The object as the transaction's role may see it, its bytes read as the owner. */
async function readObject(
  tx: Transaction,
  bucketId: string,
  key: string,
): Promise<StoredObject | undefined> {
  const row = (
    await tx.query<{ id: string; metadata: { mimetype?: string } | null }>(
      'select id, metadata from storage.objects where bucket_id = $1 and name = $2',
      [bucketId, key],
    )
  ).rows[0];
  if (row === undefined) return undefined;
  await asOwner(tx);
  const data = (
    await tx.query<{ base64: string }>(
      `select encode(data, 'base64') as base64 from storage.object_data where object_id = $1`,
      [row.id],
    )
  ).rows[0];
  return {
    type: row.metadata?.mimetype ?? 'application/octet-stream',
    data: Buffer.from(data?.base64 ?? '', 'base64'),
  };
}

const objectNotFound = () => new StorageError(404, 'not_found', 'Object not found');

async function download(
  res: ServerResponse,
  bucketId: string,
  key: string,
  caller: Caller,
  ctx: StorageContext,
) {
  await findBucket(ctx.db, bucketId);
  const found = await asCaller(ctx.db, caller, (tx) => readObject(tx, bucketId, key));
  if (found === undefined) throw objectNotFound();
  send(res, 200, found.data, { ...corsHeaders(), 'Content-Type': found.type });
}

/** A request's JSON body, read up to `limit` bytes; an empty body reads as nothing. */
async function jsonBody(req: IncomingMessage, limit: number) {
  return jsonValue(parseJson((await readBody(req, limit)) ?? Buffer.alloc(0)));
}

/**
 * A signed address for an object the caller may read. Its path is the object's
 * name as it is: the client encodes the whole address once.
 */
async function signAddress(
  req: IncomingMessage,
  res: ServerResponse,
  bucketId: string,
  key: string,
  caller: Caller,
  ctx: StorageContext,
) {
  await findBucket(ctx.db, bucketId);
  const body = await jsonBody(req, 64 * 1024);
  const expiresIn = isPlainObject(body) ? body.expiresIn : undefined;
  if (typeof expiresIn !== 'number' || !Number.isSafeInteger(expiresIn) || expiresIn < 1) {
    throw new StorageError(400, 'InvalidRequest', 'body/expiresIn must be an integer >= 1');
  }
  const visible = await asCaller(ctx.db, caller, async (tx) => {
    const found = await tx.query(
      'select 1 from storage.objects where bucket_id = $1 and name = $2',
      [bucketId, key],
    );
    return found.rows.length > 0;
  });
  if (!visible) throw objectNotFound();
  const objectUrl = `${bucketId}/${key}`;
  const token = signObjectToken(objectUrl, expiresIn, ctx.keys.jwtSecret);
  sendJson(res, 200, { signedURL: `/object/sign/${objectUrl}?token=${token}` }, corsHeaders());
}

/**
 * GET of a signed address: whoever holds it gets the bytes, with no key and no
 * account, until it expires. A token made for another object, altered or
 * expired serves nothing.
 */
async function signedDownload(
  res: ServerResponse,
  url: URL,
  bucketId: string,
  key: string,
  ctx: StorageContext,
) {
  const token = url.searchParams.get('token');
  if (token === null || token === '') {
    throw new StorageError(
      400,
      'InvalidRequest',
      "querystring must have required property 'token'",
    );
  }
  const check = checkObjectToken(token, `${bucketId}/${key}`, ctx.keys.jwtSecret);
  if (!check.ok) throw new StorageError(400, check.error, check.message);
  const found = await ctx.db.transaction((tx) => readObject(tx, bucketId, key));
  if (found === undefined) throw objectNotFound();
  const download = url.searchParams.get('download');
  send(res, 200, found.data, {
    ...corsHeaders(),
    'Content-Type': found.type,
    ...(download === null ? {} : { 'Content-Disposition': attachmentDisposition(download) }),
  });
}

async function remove(
  req: IncomingMessage,
  res: ServerResponse,
  bucketId: string,
  caller: Caller,
  ctx: StorageContext,
) {
  await findBucket(ctx.db, bucketId);
  const body = await jsonBody(req, 1024 * 1024);
  const prefixes = isPlainObject(body) ? body.prefixes : undefined;
  if (
    !Array.isArray(prefixes) ||
    prefixes.length === 0 ||
    prefixes.length > 1000 ||
    !prefixes.every((p) => typeof p === 'string')
  ) {
    throw new StorageError(
      400,
      'InvalidRequest',
      'prefixes must be a list of 1 to 1000 object names',
    );
  }
  prefixes.forEach(checkKey);
  const removed = await asCaller(ctx.db, caller, async (tx) => {
    const result = await tx.query<{ body: string }>(
      `with _del as (delete from storage.objects where bucket_id = $1 and name = any($2::text[])
         returning bucket_id, name, owner, id, updated_at, created_at, last_accessed_at, metadata)
       select coalesce(json_agg(_del), '[]')::text as body from _del`,
      [bucketId, prefixes],
    );
    return result.rows[0].body;
  }).catch((error) => {
    throw fromDatabase(error);
  });
  send(res, 200, removed, { ...corsHeaders(), 'Content-Type': 'application/json; charset=utf-8' });
}

function routeNotFound(res: ServerResponse, method: string, path: string): void {
  sendJson(
    res,
    404,
    {
      statusCode: '404',
      error: 'Not Found',
      message: `Route ${method}:/storage/v1${path} not found`,
    },
    corsHeaders(),
  );
}

/** "/<bucket>/<name>" after a route's prefix, each decoded and checked. */
function objectPath(rest: string): { bucketId: string; key: string } | undefined {
  const match = /^\/([^/]+)\/(.+)$/.exec(rest);
  if (match === null) return undefined;
  return { bucketId: checkBucketName(decodePath(match[1])), key: checkKey(decodePath(match[2])) };
}

const SIGN_ROUTE = '/object/sign';

/** Whether a request is the GET of a signed address, which needs no API key. */
export function storageRouteIsOpen(method: string, path: string): boolean {
  return (method === 'GET' || method === 'HEAD') && path.startsWith(`${SIGN_ROUTE}/`);
}

/** The GET of a signed address. */
export async function handleSignedStorage(
  res: ServerResponse,
  url: URL,
  path: string,
  ctx: StorageContext,
): Promise<void> {
  try {
    const target = objectPath(path.slice(SIGN_ROUTE.length));
    if (target === undefined) return routeNotFound(res, 'GET', path);
    await signedDownload(res, url, target.bucketId, target.key, ctx);
  } catch (error) {
    if (!(error instanceof StorageError)) throw error;
    sendStorageError(res, error);
  }
}

export async function handleStorage(
  req: IncomingMessage,
  res: ServerResponse,
  path: string,
  apiKeyRole: Role,
  ctx: StorageContext,
): Promise<void> {
  try {
    const resolved = resolveCaller(req, apiKeyRole, ctx.keys);
    if (!resolved.ok) throw new StorageError(403, 'Unauthorized', TOKEN_MESSAGES[resolved.problem]);
    const caller = resolved.caller;
    const method = req.method ?? '';
    if (path.startsWith(`${SIGN_ROUTE}/`)) {
      const target = objectPath(path.slice(SIGN_ROUTE.length));
      if (method === 'POST' && target !== undefined)
        return await signAddress(req, res, target.bucketId, target.key, caller, ctx);
      return routeNotFound(res, method, path);
    }
    const match = /^\/object(?:\/authenticated)?\/([^/]+)(?:\/(.+))?$/.exec(path);
    if (match !== null) {
      const bucketId = checkBucketName(decodePath(match[1]));
      const key = match[2] === undefined ? undefined : checkKey(decodePath(match[2]));
      const isAuthenticatedPath = path.startsWith('/object/authenticated/');
      if (method === 'POST' && key !== undefined && !isAuthenticatedPath)
        return await upload(req, res, bucketId, key, caller, ctx);
      if (method === 'GET' && key !== undefined)
        return await download(res, bucketId, key, caller, ctx);
      if (method === 'DELETE' && key === undefined && !isAuthenticatedPath)
        return await remove(req, res, bucketId, caller, ctx);
    }
    routeNotFound(res, method, path);
  } catch (error) {
    if (!(error instanceof StorageError)) throw error;
    sendStorageError(res, error);
  }
}
