// rest/v1: insert, update, select and delete on the public tables, run under the caller's
// role and claims, answering with the table interface's bodies and statuses.
import type { PGlite } from '@electric-sql/pglite';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { asCaller, quoteIdent, type Caller, type Role, type Transaction } from './database';
import { resolveCaller, type ApiKeys, type TokenProblem } from './gateway';
import {
  corsHeaders,
  header,
  isPlainObject,
  JSON_TOO_DEEP,
  mediaType,
  parseJson,
  readBody,
  send,
  sendEmpty,
  sendJson,
} from './http-util';
import { uniqueViolation, type Write } from './rest-conflict';
import { fromDatabaseError, isDatabaseError, RestError } from './rest-error';
import {
  pagingClause,
  parseFilters,
  parsePreferences,
  refusePaging,
  payloadColumns,
  requireColumn,
  selectList,
  whereClause,
  type Preferences,
  type Target,
} from './rest-query';

export interface RestContext {
  db: PGlite;
  keys: ApiKeys;
  /** The known columns of each public table, read from the database after the migrations. */
  tables: Map<string, Set<string>>;
}

const BODY_LIMIT = 10 * 1024 * 1024;
const OBJECT_TYPE = 'application/vnd.pgrst.object+json';

interface Result {
  status: number;
  body: string | null;
  count: number;
  /** Where a read's window starts, for its Content-Range. */
  offset: number;
}

function tokenError(problem: TokenProblem, parts: number): RestError {
  if (problem === 'malformed')
    return new RestError(401, 'PGRST301', `Expected 3 parts in JWT; got ${parts}`);
  if (problem === 'expired') return new RestError(401, 'PGRST303', 'JWT expired');
  if (problem === 'role') return new RestError(401, 'PGRST301', 'The role in the JWT is not known');
  return new RestError(401, 'PGRST301', 'No suitable key or wrong key type');
}

const ARRAY_TYPES = [
  '*/*',
  'application/*',
  'application/json',
  'application/vnd.pgrst.array+json',
];

/** Whether the first acceptable media type asks for one object rather than a list. */
function wantsObject(req: IncomingMessage): boolean {
  const accept = header(req, 'accept') ?? '';
  if (accept.trim() === '') return false;
  for (const entry of accept.split(',')) {
    const type = mediaType(entry);
    if (type === OBJECT_TYPE) return true;
    if (ARRAY_TYPES.includes(type)) return false;
  }
  throw new RestError(406, 'PGRST107', `None of these media types are available: ${accept}`);
}

function checkProfile(req: IncomingMessage): void {
  const profile = header(req, 'accept-profile') ?? header(req, 'content-profile');
  if (profile !== undefined && profile !== 'public') {
    throw new RestError(
      406,
      'PGRST106',
      `Invalid schema: ${profile}`,
      null,
      'Only the following schemas are exposed: public',
    );
  }
}

async function payload(req: IncomingMessage): Promise<unknown> {
  const type = mediaType(header(req, 'content-type'));
  if (type !== 'application/json' && type !== '') {
    throw new RestError(415, 'PGRST107', `The Content-Type header "${type}" is not supported`);
  }
  const body = await readBody(req, BODY_LIMIT);
  if (body === null) throw new RestError(413, 'PGRST102', 'The request body is too large');
  const parsed = parseJson(body);
  if (!parsed.ok && parsed.tooDeep) throw new RestError(400, 'PGRST102', JSON_TOO_DEEP);
  if (!parsed.ok) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  return parsed.value;
}

/** Exactly one row when an object is asked for; otherwise the work is undone. */
function singleRowError(count: number): RestError {
  return new RestError(
    406,
    'PGRST116',
    'JSON object requested, multiple (or no) rows returned',
    `The result contains ${count} rows`,
  );
}

// Every statement leaves the database as JSON text, formatted by PostgreSQL the
// way the hosted interface formats it.
function jsonSelect(source: string): string {
  return `select coalesce(json_agg(${source}), '[]')::text as body, (json_agg(${source}) -> 0)::text as one,
          count(*)::int as n from ${source}`;
}

async function runJson(tx: Transaction, sql: string, params: unknown[], object: boolean) {
  const row = (await tx.query<{ body: string; one: string | null; n: number }>(sql, params))
    .rows[0];
  if (object && row.n !== 1) throw singleRowError(row.n);
  return { body: object ? row.one : row.body, count: row.n };
}

/** Runs an insert or update, returning the changed rows when they are asked for. */
async function change(
  tx: Transaction,
  target: Target,
  url: URL,
  statement: string,
  params: unknown[],
  prefs: Preferences,
  object: boolean,
  status: { minimal: number; representation: number },
): Promise<Result> {
  if (!prefs.representation) {
    const done = await tx.query(statement, params);
    return { status: status.minimal, body: null, count: done.affectedRows ?? 0, offset: 0 };
  }
  const returning = selectList(
    url.searchParams.get('select'),
    target.table,
    target.columns,
    '_row',
  );
  const sql = `with _changed as (${statement} returning ${returning}) ${jsonSelect('_changed')}`;
  return { status: status.representation, offset: 0, ...(await runJson(tx, sql, params, object)) };
}

async function select(tx: Transaction, target: Target, url: URL, object: boolean): Promise<Result> {
  const cols = selectList(url.searchParams.get('select'), target.table, target.columns, '_row');
  const where = whereClause(
    parseFilters(url.searchParams, target.table, target.columns),
    '_row',
    1,
  );
  const paging = pagingClause(url.searchParams, target.table, target.columns, '_row');
  const sql = `with _r as (select ${cols} from ${target.sqlName} as _row where ${where.sql} ${paging.sql})
    ${jsonSelect('_r')}`;
  return { status: 200, offset: paging.offset, ...(await runJson(tx, sql, where.params, object)) };
}

function insertRows(body: unknown, target: Target, url: URL): Write {
  const rows = Array.isArray(body) ? body : [body];
  if (!rows.every(isPlainObject))
    throw new RestError(400, 'PGRST102', 'All object keys must match');
  const param = url.searchParams.get('columns');
  if (param !== null) return { rows, columns: payloadColumns(param, target.table, target.columns) };
  const keys = rows.length === 0 ? [] : Object.keys(rows[0]);
  const same = rows.every(
    (row) =>
      Object.keys(row).length === keys.length && keys.every((key) => Object.hasOwn(row, key)),
  );
  if (!same) throw new RestError(400, 'PGRST102', 'All object keys must match');
  return { rows, columns: keys.map((key) => requireColumn(key, target.table, target.columns)) };
}

/** The row values of an update, each a known column. */
function updateValues(body: unknown, target: Target): Write {
  if (!isPlainObject(body)) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  const columns = Object.keys(body).map((key) => requireColumn(key, target.table, target.columns));
  return { rows: [body], columns };
}

async function insert(
  tx: Transaction,
  target: Target,
  url: URL,
  { rows, columns }: Write,
  prefs: Preferences,
  object: boolean,
): Promise<Result> {
  const cols = columns.map(quoteIdent).join(', ');
  const source =
    columns.length === 0
      ? `select from json_array_elements($1::json)`
      : `select ${cols} from json_populate_recordset(null::${target.sqlName}, $1::json)`;
  const statement = `insert into ${target.sqlName} as _row ${columns.length === 0 ? '' : `(${cols})`} ${source}`;
  return change(tx, target, url, statement, [JSON.stringify(rows)], prefs, object, {
    minimal: 201,
    representation: 201,
  });
}

async function update(
  tx: Transaction,
  target: Target,
  url: URL,
  { rows: [body], columns }: Write,
  prefs: Preferences,
  object: boolean,
): Promise<Result> {
  if (columns.length === 0) return select(tx, target, url, object);
  const where = whereClause(
    parseFilters(url.searchParams, target.table, target.columns),
    '_row',
    2,
  );
  const assignments = columns.map((c) => `${quoteIdent(c)} = _src.${quoteIdent(c)}`).join(', ');
  const statement = `update ${target.sqlName} as _row set ${assignments}
    from json_populate_record(null::${target.sqlName}, $1::json) as _src where ${where.sql}`;
  const params = [JSON.stringify(body), ...where.params];
  return change(tx, target, url, statement, params, prefs, object, {
    minimal: 204,
    representation: 200,
  });
}

/**
 * A delete without a filter is refused, as the hosted interface refuses it, so
 * that a client that lost its filter never empties a table.
 */
async function remove(
  tx: Transaction,
  target: Target,
  url: URL,
  prefs: Preferences,
  object: boolean,
): Promise<Result> {
  const filters = parseFilters(url.searchParams, target.table, target.columns);
  if (filters.length === 0) throw new RestError(400, '21000', 'DELETE requires a WHERE clause');
  const where = whereClause(filters, '_row', 1);
  const statement = `delete from ${target.sqlName} as _row where ${where.sql}`;
  return change(tx, target, url, statement, where.params, prefs, object, {
    minimal: 204,
    representation: 200,
  });
}

function contentRange(method: string, result: Result): string {
  if (method === 'POST') return '*/*';
  return result.count === 0 ? '*/*' : `${result.offset}-${result.offset + result.count - 1}/*`;
}

async function execute(
  req: IncomingMessage,
  url: URL,
  target: Target,
  caller: Caller,
  ctx: RestContext,
): Promise<Result> {
  const object = wantsObject(req);
  const prefs = parsePreferences(header(req, 'prefer'));
  const method = req.method ?? '';
  let write: Write | undefined;
  if (method === 'POST') write = insertRows(await payload(req), target, url);
  if (method === 'PATCH') write = updateValues(await payload(req), target);
  if (method !== 'GET' && method !== 'HEAD') refusePaging(url.searchParams);
  try {
    return await asCaller(ctx.db, caller, (tx) => {
      if (method === 'DELETE') return remove(tx, target, url, prefs, object);
      if (write === undefined) return select(tx, target, url, object);
      if (method === 'POST') return insert(tx, target, url, write, prefs, object);
      return update(tx, target, url, write, prefs, object);
    });
  } catch (error) {
    if (!isDatabaseError(error)) throw error;
    if (error.code === '23505' && write !== undefined)
      throw await uniqueViolation(ctx.db, caller, target, error, write);
    throw fromDatabaseError(error, caller.role === 'anon');
  }
}

export async function handleRest(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  path: string,
  apiKeyRole: Role,
  ctx: RestContext,
): Promise<void> {
  const headers = corsHeaders();
  try {
    const method = req.method ?? '';
    if (!['GET', 'HEAD', 'POST', 'PATCH', 'DELETE'].includes(method)) {
      throw new RestError(405, 'PGRST117', `Unsupported HTTP method: ${method}`);
    }
    const table = /^\/([A-Za-z_][A-Za-z0-9_]*)$/.exec(path)?.[1];
    const columns = table === undefined ? undefined : ctx.tables.get(table);
    if (table === undefined || columns === undefined) {
      let name = path.slice(1);
      try {
        name = decodeURIComponent(name);
      } catch {
        // Shown as sent.
      }
      throw new RestError(
        404,
        'PGRST205',
        `Could not find the table 'public.${name}' in the schema cache`,
      );
    }
    checkProfile(req);
    const resolved = resolveCaller(req, apiKeyRole, ctx.keys);
    if (!resolved.ok) throw tokenError(resolved.problem, resolved.parts);
    const target = { table, columns, sqlName: `public.${quoteIdent(table)}` };
    const result = await execute(req, url, target, resolved.caller, ctx);
    const range = { ...headers, 'Content-Range': contentRange(method, result) };
    if (result.body === null) return sendEmpty(res, result.status, range);
    const type = wantsObject(req) ? OBJECT_TYPE : 'application/json';
    const body = method === 'HEAD' ? '' : result.body;
    send(res, result.status, body, { ...range, 'Content-Type': `${type}; charset=utf-8` });
  } catch (error) {
    if (!(error instanceof RestError)) throw error;
    const extra: Record<string, string> =
      error.status === 401
        ? {
            'WWW-Authenticate': `Bearer error="invalid_token", error_description="${error.message}"`,
          }
        : {};
    sendJson(res, error.status, error.body(), { ...headers, ...extra });
  }
}
