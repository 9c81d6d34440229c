// Hostile clients against the stand-in: each input is answered as a client error
// or refused, the answer tells nothing about other users' rows, no account can be
// locked by somebody else, and no request reads or holds an unbounded body.
import type { SupabaseClient } from '@supabase/supabase-js';
import { request } from 'node:http';
import { connect } from 'node:net';
import { once } from 'node:events';
import {
  afterAll,
  afterEach,
  beforeAll,
  beforeEach,
  describe,
  expect,
  it,
  vi,
  type MockInstance,
} from 'vitest';
import { MAX_USER_METADATA_BYTES } from './auth-users';
import { JSON_TOO_DEEP } from './http-util';
import { UPLOAD_LIMIT } from './storage-api';
import { call, type SignedInUser, startWithTwoUsers, type TestBackend } from './test-support';

let backend: TestBackend;
let alice: SignedInUser;
let bob: SignedInUser;

beforeAll(async () => {
  ({ backend, alice, bob } = await startWithTwoUsers());
}, 120_000);

afterAll(async () => {
  await backend?.stop();
});

// The server runs in this process and reports its own faults (answered 500) on
// stderr: none of these inputs may reach that path.
let stderr: MockInstance<typeof process.stderr.write>;
beforeEach(() => {
  stderr = vi.spyOn(process.stderr, 'write');
});
afterEach(() => {
  const faults = stderr.mock.calls.filter((args) => String(args[0]).startsWith('local backend:'));
  stderr.mockRestore();
  expect(faults).toEqual([]);
});

const json = { 'content-type': 'application/json' };
let addresses = 0;
const newAddress = () => `hostile${++addresses}.${Date.now()}@example.test`;
const deep = (depth: number) => '['.repeat(depth) + ']'.repeat(depth);
const tokenOf = async (user: { client: SupabaseClient }) =>
  (await user.client.auth.getSession()).data.session!.access_token;

async function asUser(
  user: { client: SupabaseClient },
  path: string,
  init: { method?: string; body?: BodyInit; headers?: object } = {},
) {
  const response = await call(backend, path, {
    ...init,
    headers: { authorization: `Bearer ${await tokenOf(user)}`, ...init.headers },
  });
  return { status: response.status, body: await response.json() };
}

function requestLink(email: string, data?: unknown) {
  return call(backend, '/auth/v1/otp', {
    method: 'POST',
    headers: json,
    body: JSON.stringify({ email, data }),
  });
}

async function userMetadata(email: string): Promise<unknown> {
  const rows = await backend.db.query<{ meta: unknown }>(
    'select raw_user_meta_data as meta from auth.users where email = $1',
    [email],
  );
  return rows.rows[0]?.meta;
}

describe('metadata of a link request', () => {
  const metadataOfSize = (bytes: number) => ({ note: 'x'.repeat(bytes - '{"note":""}'.length) });

  it('gives a new account metadata of the largest size, whose tokens every request still carries', async () => {
    const email = newAddress();
    const data = metadataOfSize(MAX_USER_METADATA_BYTES);
    expect((await requestLink(email, data)).status).toBe(200);
    const mail = await (
      await fetch(`${backend.url}/_local/mail?email=${encodeURIComponent(email)}`)
    ).json();
    const followed = await fetch(mail.link, { redirect: 'manual' });
    const fragment = new URLSearchParams(new URL(followed.headers.get('location')!).hash.slice(1));
    const authorization = `Bearer ${fragment.get('access_token')}`;
    // Within the 8 KB that common proxies allow one header line.
    expect(`Authorization: ${authorization}`.length).toBeLessThan(8 * 1024);
    const user = await call(backend, '/auth/v1/user', { headers: { authorization } });
    expect(user.status).toBe(200);
    expect((await user.json()).user_metadata).toEqual(data);
    const rows = await call(backend, '/rest/v1/shortcut_projects?select=id', {
      headers: { authorization },
    });
    expect(rows.status).toBe(200);
  });

  it.each([
    ['one byte more than the cap', metadataOfSize(MAX_USER_METADATA_BYTES + 1)],
    ['60 KB of it', metadataOfSize(60 * 1024)],
  ])('refuses %s and makes no account', async (_, data) => {
    const email = newAddress();
    const response = await requestLink(email, data);
    expect(response.status).toBe(400);
    expect(await response.json()).toEqual({
      code: 400,
      error_code: 'validation_failed',
      msg: `User metadata must not be larger than ${MAX_USER_METADATA_BYTES} bytes`,
    });
    expect(await userMetadata(email)).toBeUndefined();
  });

  it.each([
    ['a confirmed account', async () => alice.email],
    [
      'an account made by an earlier link request',
      async () => {
        const email = newAddress();
        expect((await requestLink(email, { first: true })).status).toBe(200);
        return email;
      },
    ],
  ])('leaves the metadata of %s unchanged', async (_, account) => {
    const email = await account();
    const before = await userMetadata(email);
    const response = await requestLink(email, { role: 'admin', note: 'x'.repeat(1000) });
    expect(response.status).toBe(200);
    expect(await userMetadata(email)).toEqual(before);
  });
});

/** A request with a Host header of the test's choosing (fetch always sends the real one). */
function withHost(host: string, method: string, path: string, body?: string) {
  return new Promise<{ status: number; body: string }>((resolve, reject) => {
    const { port } = new URL(backend.url);
    const req = request(
      { host: '127.0.0.1', port, method, path, headers: { host }, setHost: false },
      (res) => {
        let text = '';
        res.on('data', (chunk) => (text += chunk));
        res.on('end', () => resolve({ status: res.statusCode!, body: text }));
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}

describe('the local endpoints', () => {
  const port = () => new URL(backend.url).port;
  const routes = [
    ['GET', '/_local/mail?email=', undefined],
    ['GET', '/_local/sign', undefined],
    ['PUT', '/_local/sign', '{"mode":"html"}'],
    ['GET', '/_local/sign/last', undefined],
  ] as const;

  it.each([
    ['a name of another site (DNS rebinding)', () => `rebind.example:${port()}`],
    ['a name that only begins like the address', () => `127.0.0.1.rebind.example:${port()}`],
    ['another port', () => `127.0.0.1:${Number(port()) + 1}`],
    ['no port', () => 'localhost'],
    ['credentials before the address', () => `evil@127.0.0.1:${port()}`],
  ])('refuses a request whose Host has %s', async (_, host) => {
    expect((await requestLink(alice.email)).status).toBe(200);
    for (const [method, path, body] of routes) {
      const target = path.endsWith('=') ? path + encodeURIComponent(alice.email) : path;
      const answer = await withHost(host(), method, target, body);
      expect(answer.status).toBe(403);
      expect(JSON.parse(answer.body)).toEqual({
        error: `The local endpoints answer only requests addressed to 127.0.0.1:${port()} or localhost:${port()}.`,
      });
    }
    expect(await (await fetch(`${backend.url}/_local/sign`)).json()).toEqual({ mode: 'signed' });
  });

  it.each([() => `127.0.0.1:${port()}`, () => `LOCALHOST:${port()}`])(
    'answers a request addressed to the server',
    async (host) => {
      expect((await requestLink(alice.email)).status).toBe(200);
      const mail = await withHost(host(), 'GET', `/_local/mail?email=${alice.email}`);
      expect(mail.status).toBe(200);
      expect(JSON.parse(mail.body).link).toContain('/auth/v1/verify?token=');
    },
  );
});

describe('client errors that used to fail the server', () => {
  const prefixes = (names: string[]) => JSON.stringify({ prefixes: names });
  const project = (value: unknown) => ({
    user_id: alice.id,
    name: 'X',
    schema_version: 2,
    project: value,
  });
  const form = () => {
    const data = new FormData();
    data.append('cacheControl', '\u0000');
    data.append('', new Blob(['AEA1']), 'x.signed.shortcut');
    return data;
  };

  it.each([
    [
      'a NUL in a link request’s address',
      '/auth/v1/otp',
      { method: 'POST', headers: json, body: JSON.stringify({ email: 'a\u0000b@example.test' }) },
      { error_code: 'validation_failed' },
    ],
    [
      'a NUL in a password sign-in’s address',
      '/auth/v1/token?grant_type=password',
      {
        method: 'POST',
        headers: json,
        body: JSON.stringify({ email: 'a\u0000b@example.test', password: 'secret1' }),
      },
      { error_code: 'invalid_credentials' },
    ],
    [
      'a NUL in link-request metadata',
      '/auth/v1/otp',
      {
        method: 'POST',
        headers: json,
        body: JSON.stringify({ email: 'nul@example.test', data: { a: '\u0000' } }),
      },
      { error_code: 'validation_failed', msg: 'User metadata must not contain NUL characters' },
    ],
    [
      'link-request metadata nested 30,000 deep',
      '/auth/v1/otp',
      {
        method: 'POST',
        headers: json,
        body: `{"email":"deep@example.test","data":{"a":${deep(30_000)}}}`,
      },
      { error_code: 'bad_json', msg: JSON_TOO_DEEP },
    ],
    [
      'a NUL in the address of a mail lookup',
      '/_local/mail?email=a%00b@example.test',
      {},
      { error: 'The email parameter is not an e-mail address.' },
    ],
    [
      'a table body nested 200,000 deep',
      '/rest/v1/shortcut_projects',
      { method: 'POST', headers: json, body: `{"project":${deep(200_000)}}` },
      { code: 'PGRST102', message: JSON_TOO_DEEP },
    ],
    [
      'a table body nested one level too deep',
      '/rest/v1/shortcut_projects',
      { method: 'POST', headers: json, body: `{"project":${deep(512)}}` },
      { code: 'PGRST102', message: JSON_TOO_DEEP },
    ],
    ['a NUL in a filter value', '/rest/v1/shortcut_projects?name=eq.%00', {}, { code: '22021' }],
    [
      'a NUL in a bucket name',
      '/storage/v1/object/shortcut-builds%00/a/b',
      { method: 'POST', body: 'AEA1' },
      { statusCode: '400', error: 'InvalidBucketName' },
    ],
    [
      'a NUL in the name of an object to download',
      `/storage/v1/object/shortcut-builds/x/a%00b`,
      {},
      { statusCode: '400', error: 'InvalidKey' },
    ],
    [
      'a NUL in the name of an object to remove',
      '/storage/v1/object/shortcut-builds',
      { method: 'DELETE', headers: json, body: prefixes(['x/a\u0000b']) },
      { statusCode: '400', error: 'InvalidKey' },
    ],
    [
      'a NUL in an upload form’s cache setting',
      '/storage/v1/object/shortcut-builds/OWN/n/x.signed.shortcut',
      { method: 'POST', body: form() },
      { statusCode: '400', error: 'InvalidRequest' },
    ],
  ] as const)('answers %s with 400 and a message', async (_, path, init, expected) => {
    const answer = await asUser(alice, path.replace('OWN', alice.id), init);
    expect(answer.status).toBe(400);
    expect(answer.body).toMatchObject(expected);
  });

  it('still takes a table body nested as deep as allowed', async () => {
    const value = { a: JSON.parse(deep(510)) };
    const answer = await asUser(alice, '/rest/v1/shortcut_projects?select=project', {
      method: 'POST',
      headers: { ...json, prefer: 'return=representation' },
      body: JSON.stringify(project(value)),
    });
    expect(answer.status).toBe(201);
    expect(answer.body).toEqual([{ project: value }]);
  });
});

describe('uploads', () => {
  const objectPath = () =>
    `/storage/v1/object/shortcut-builds/${alice.id}/${crypto.randomUUID()}/x.signed.shortcut`;
  const octets = { 'content-type': 'application/octet-stream' };

  it('takes an upload of exactly the largest size and gives back the same bytes', async () => {
    const bytes = new Uint8Array(UPLOAD_LIMIT).map((_, i) => (i * 31) % 256);
    const path = objectPath();
    const stored = await asUser(alice, path, { method: 'POST', headers: octets, body: bytes });
    expect(stored.status).toBe(200);
    const read = await call(backend, path.replace('/object/', '/object/authenticated/'), {
      headers: { authorization: `Bearer ${await tokenOf(alice)}` },
    });
    expect(Buffer.from(await read.arrayBuffer()).equals(Buffer.from(bytes))).toBe(true);
  });

  it('refuses one byte more with 413 and stores nothing', async () => {
    const path = objectPath();
    const answer = await asUser(alice, path, {
      method: 'POST',
      headers: octets,
      body: new Uint8Array(UPLOAD_LIMIT + 1),
    });
    expect(answer).toEqual({
      status: 413,
      body: {
        statusCode: '413',
        error: 'Payload too large',
        message: 'The object exceeded the maximum allowed size',
      },
    });
    const name = path.split('/shortcut-builds/')[1];
    const rows = await backend.db.query('select 1 from storage.objects where name = $1', [name]);
    expect(rows.rows).toEqual([]);
  });

  /**
   * Sends an upload over a raw connection: its headers, then body chunks until the
   * server ends the connection or far more than the limit has gone out.
   */
  async function rawUpload(lengthHeader: string) {
    const socket = connect(Number(new URL(backend.url).port), '127.0.0.1');
    await once(socket, 'connect');
    let answer = '';
    let closed = false;
    socket.on('data', (chunk) => (answer += chunk));
    socket.on('error', () => {});
    socket.on('close', () => (closed = true));
    socket.write(
      [
        `POST ${objectPath()} HTTP/1.1`,
        `Host: 127.0.0.1`,
        `apikey: ${backend.publishableKey}`,
        `authorization: Bearer ${await tokenOf(alice)}`,
        'content-type: application/octet-stream',
        lengthHeader,
        '',
        '',
      ].join('\r\n'),
    );
    const chunk = Buffer.alloc(64 * 1024, 0x41);
    const framed = Buffer.concat([
      Buffer.from(`${chunk.length.toString(16)}\r\n`),
      chunk,
      Buffer.from('\r\n'),
    ]);
    let sent = 0;
    while (!closed && sent < 64 * UPLOAD_LIMIT) {
      if (!socket.write(framed))
        await new Promise((resolve) => socket.once('drain', resolve).once('close', resolve));
      sent += chunk.length;
    }
    if (!closed) await once(socket, 'close');
    return { status: answer.split('\r\n')[0], sent };
  }

  it.each([
    ['announced as larger', `content-length: ${1024 * 1024 * 1024}`],
    ['without an announced size', 'transfer-encoding: chunked'],
  ])('stops reading an endless upload %s, answers it and closes', async (_, lengthHeader) => {
    const { status, sent } = await rawUpload(lengthHeader);
    expect(status).toBe('HTTP/1.1 413 Payload Too Large');
    // At most the limit, and what the connection's buffers took in after it.
    expect(sent).toBeLessThan(UPLOAD_LIMIT + 16 * 1024 * 1024);
  });
});

describe('rows that clash with another user’s row', () => {
  const build = (owner: { id: string }, changes: object = {}) => {
    const id = crypto.randomUUID();
    return {
      id,
      user_id: owner.id,
      project_id: null,
      shortcut_name: 'Morning',
      status: 'signed',
      storage_path: `${owner.id}/${id}/Morning.signed.shortcut`,
      action_count: 3,
      ...changes,
    };
  };
  const projectRow = (owner: { id: string }, changes: object = {}) => ({
    user_id: owner.id,
    name: 'P',
    schema_version: 2,
    project: {},
    ...changes,
  });

  async function stored(owner: typeof alice, table: string, row: object) {
    const { data, error } = await owner.client.from(table).insert(row).select('*').single();
    if (error) throw new Error(error.message);
    return data as Record<string, string>;
  }
  const insert = (table: string, row: object) =>
    asUser(alice, `/rest/v1/${table}`, {
      method: 'POST',
      headers: json,
      body: JSON.stringify(row),
    });

  type Clash = (bobsBuild: Record<string, string>, bobsProject: Record<string, string>) => object;
  it.each<[string, string, Clash]>([
    ['a build with another user’s build id', 'shortcut_builds', (b) => build(alice, { id: b.id })],
    [
      'a build with another user’s storage path',
      'shortcut_builds',
      (b) => build(alice, { storage_path: b.storage_path }),
    ],
    [
      'a project with another user’s project id',
      'shortcut_projects',
      (_, p) => projectRow(alice, { id: p.id }),
    ],
  ])('answers %s as any refused row', async (_, table, clash) => {
    const bobsProject = await stored(bob, 'shortcut_projects', projectRow(bob));
    const bobsBuild = await stored(bob, 'shortcut_builds', build(bob));
    const refused = await insert(table, table === 'shortcut_builds' ? build(bob) : projectRow(bob));
    expect(refused).toEqual({
      status: 403,
      body: {
        code: '42501',
        details: null,
        hint: null,
        message: `new row violates row-level security policy for table "${table}"`,
      },
    });
    expect(await insert(table, clash(bobsBuild, bobsProject))).toEqual(refused);
  });

  it('answers an update to another user’s project id as any refused update', async () => {
    const own = await stored(alice, 'shortcut_projects', projectRow(alice));
    const bobsProject = await stored(bob, 'shortcut_projects', projectRow(bob));
    const update = (change: object) =>
      asUser(alice, `/rest/v1/shortcut_projects?id=eq.${own.id}`, {
        method: 'PATCH',
        headers: json,
        body: JSON.stringify(change),
      });
    const refused = await update({ user_id: bob.id });
    expect(refused.status).toBe(403);
    expect(await update({ id: bobsProject.id })).toEqual(refused);
  });

  it('still names the conflict with one of the user’s own rows', async () => {
    const own = await stored(alice, 'shortcut_builds', build(alice));
    const again = await insert('shortcut_builds', { ...build(alice), id: own.id });
    expect(again.status).toBe(409);
    expect(again.body).toMatchObject({ code: '23505' });
  });
});
