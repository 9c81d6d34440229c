// Reads a table request's URL: the column list, the filters and the preferences,
// each checked against the table's known columns before any of it reaches SQL.
import { quoteIdent } from './database';
import { RestError } from './rest-error';

/** A public table a request names, with its known columns. */
export interface Target {
  table: string;
  columns: Set<string>;
  sqlName: string;
}

export interface Filter {
  column: string;
  operator: keyof typeof OPERATORS;
  value: string;
}

const OPERATORS = { eq: '=', neq: '<>', gt: '>', gte: '>=', lt: '<', lte: '<=', is: 'is' } as const;
const IS_VALUES: Record<string, string> = {
  null: 'null',
  true: 'true',
  false: 'false',
  unknown: 'unknown',
};
const UNSUPPORTED_PARAMS = new Set(['on_conflict', 'and', 'or', 'not']);
/** Parameters that shape a read's result rather than filter its rows. */
const PAGING_PARAMS = new Set(['order', 'limit', 'offset']);

function parseFailure(what: string, text: string): RestError {
  return new RestError(
    400,
    'PGRST100',
    `"failed to parse ${what} (${text})"`,
    'The local backend supports only plain column lists, the filters eq, neq, gt, gte, lt, lte and is, and order, limit and offset on reads.',
  );
}

/** Splits a comma-separated list of names, each possibly in double quotes. */
function splitNames(text: string, what: string): string[] {
  const names: string[] = [];
  for (const part of text.split(',')) {
    const quoted = /^"((?:[^"]|"")+)"$/.exec(part);
    const name = quoted ? quoted[1].replace(/""/g, '"') : part;
    if (!quoted && !/^[A-Za-z_][A-Za-z0-9_]*$/.test(name)) throw parseFailure(what, text);
    names.push(name);
  }
  return names;
}

export function missingColumn(table: string, column: string): RestError {
  return new RestError(400, '42703', `column ${table}.${column} does not exist`);
}

/** The select list as SQL: '*' or the quoted known columns. */
export function selectList(
  param: string | null,
  table: string,
  columns: Set<string>,
  alias: string,
): string {
  if (param === null || param === '' || param === '*') return `${alias}.*`;
  return splitNames(param, 'select parameter')
    .map((name) => {
      if (!columns.has(name)) throw missingColumn(table, name);
      return `${alias}.${quoteIdent(name)}`;
    })
    .join(', ');
}

/** The names of the `columns` parameter, each a known column. */
export function payloadColumns(param: string, table: string, columns: Set<string>): string[] {
  return splitNames(param, 'columns parameter').map((name) => requireColumn(name, table, columns));
}

export function requireColumn(name: string, table: string, columns: Set<string>): string {
  if (!columns.has(name)) {
    throw new RestError(
      400,
      'PGRST204',
      `Could not find the '${name}' column of '${table}' in the schema cache`,
    );
  }
  return name;
}

export function parseFilters(
  params: URLSearchParams,
  table: string,
  columns: Set<string>,
): Filter[] {
  const filters: Filter[] = [];
  for (const [key, raw] of params) {
    if (key === 'select' || key === 'columns' || key === 'apikey' || PAGING_PARAMS.has(key))
      continue;
    if (UNSUPPORTED_PARAMS.has(key)) throw parseFailure(key, raw);
    const dot = raw.indexOf('.');
    const operator = raw.slice(0, dot);
    if (dot < 0 || !Object.hasOwn(OPERATORS, operator)) throw parseFailure('filter', raw);
    const value = raw.slice(dot + 1);
    if (operator === 'is' && !Object.hasOwn(IS_VALUES, value.toLowerCase()))
      throw parseFailure('filter', raw);
    if (!columns.has(key)) throw missingColumn(table, key);
    filters.push({ column: key, operator: operator as Filter['operator'], value });
  }
  return filters;
}

/** The WHERE clause of the filters; their values become parameters from $firstParam on. */
export function whereClause(
  filters: Filter[],
  alias: string,
  firstParam: number,
): { sql: string; params: string[] } {
  const parts: string[] = [];
  const params: string[] = [];
  for (const filter of filters) {
    const column = `${alias}.${quoteIdent(filter.column)}`;
    if (filter.operator === 'is') {
      parts.push(`${column} is ${IS_VALUES[filter.value.toLowerCase()]}`);
    } else {
      params.push(filter.value);
      parts.push(`${column} ${OPERATORS[filter.operator]} $${firstParam + params.length - 1}`);
    }
  }
  return { sql: parts.length === 0 ? 'true' : parts.join(' and '), params };
}

/** A read's order and window, as SQL to put after its WHERE clause. */
export function pagingClause(
  params: URLSearchParams,
  table: string,
  columns: Set<string>,
  alias: string,
): { sql: string; offset: number } {
  const parts: string[] = [];
  const order = params.get('order');
  if (order !== null) {
    const terms = order.split(',').map((term) => {
      const match = /^([A-Za-z_][A-Za-z0-9_]*)(?:\.(asc|desc))?(?:\.(nullsfirst|nullslast))?$/.exec(
        term,
      );
      if (match === null) throw parseFailure('order', order);
      const [, column, direction = 'asc', nulls] = match;
      if (!columns.has(column)) throw missingColumn(table, column);
      const nullsSql = nulls === undefined ? '' : ` nulls ${nulls.slice(5)}`;
      return `${alias}.${quoteIdent(column)} ${direction}${nullsSql}`;
    });
    parts.push(`order by ${terms.join(', ')}`);
  }
  const count = (name: string): number | undefined => {
    const raw = params.get(name);
    if (raw === null) return undefined;
    if (!/^[0-9]{1,9}$/.test(raw)) throw parseFailure(name, raw);
    return Number(raw);
  };
  const limit = count('limit');
  const offset = count('offset') ?? 0;
  if (limit !== undefined) parts.push(`limit ${limit}`);
  if (offset > 0) parts.push(`offset ${offset}`);
  return { sql: parts.join(' '), offset };
}

/** A write's request may not carry a read's order or window. */
export function refusePaging(params: URLSearchParams): void {
  for (const name of PAGING_PARAMS) {
    const raw = params.get(name);
    if (raw !== null) throw parseFailure(name, raw);
  }
}

export interface Preferences {
  representation: boolean;
}

export function parsePreferences(header: string | undefined): Preferences {
  const tokens = (header ?? '').split(',').map((token) => token.trim().toLowerCase());
  return { representation: tokens.includes('return=representation') };
}
