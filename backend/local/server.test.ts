// The stand-in as a whole: the API key and CORS of the gateway, the signing
// service in each mode, and data kept across restarts.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { appClient, call, signedInUser, startTestBackend, type TestBackend } from './test-support';

let backend: TestBackend;

beforeAll(async () => {
  backend = await startTestBackend();
}, 120_000);

afterAll(async () => {
  await backend?.stop();
});

describe('the gateway', () => {
  const paths = [
    '/auth/v1/user',
    '/rest/v1/shortcut_projects',
    '/storage/v1/object/shortcut-builds',
  ];

  it.each(paths)('refuses %s without the publishable key, or with another key', async (path) => {
    const missing = await call(backend, path, { key: null });
    expect(missing.status).toBe(401);
    expect(await missing.json()).toEqual({
      message: 'No API key found in request',
      hint: 'No `apikey` request header or url param was found.',
    });
    const wrong = await call(backend, path, {
      key: 'sb_publishable_someone_elses_key_0000000000000',
    });
    expect(wrong.status).toBe(401);
    expect(await wrong.json()).toMatchObject({ message: 'Invalid API key' });
  });

  it('answers the preflight of a page on another origin, and the call after it', async () => {
    const preflight = await fetch(`${backend.url}/rest/v1/shortcut_projects`, {
      method: 'OPTIONS',
      headers: {
        origin: 'flowkiln://app',
        'access-control-request-method': 'PATCH',
        'access-control-request-headers':
          'apikey, authorization, content-type, prefer, x-client-info',
      },
    });
    expect(preflight.status).toBe(204);
    expect(preflight.headers.get('access-control-allow-origin')).toBe('*');
    expect(preflight.headers.get('access-control-allow-methods')).toContain('PATCH');
    expect(preflight.headers.get('access-control-allow-headers')).toBe(
      'apikey, authorization, content-type, prefer, x-client-info',
    );
    const actual = await call(backend, '/auth/v1/user', { headers: { origin: 'flowkiln://app' } });
    expect(actual.headers.get('access-control-allow-origin')).toBe('*');
    expect(actual.headers.get('access-control-expose-headers')).toContain('X-Supabase-Api-Version');
  });

  it('keeps the local endpoints from other origins', async () => {
    const response = await fetch(`${backend.url}/_local/sign`, {
      headers: { origin: 'https://evil.example' },
    });
    expect(response.headers.get('access-control-allow-origin')).toBeNull();
  });

  it('reports health and unknown routes', async () => {
    expect((await fetch(`${backend.url}/health`)).status).toBe(200);
    const unknown = await fetch(`${backend.url}/graphql/v1`);
    expect(unknown.status).toBe(404);
  });
});

describe('bad requests', () => {
  const json = { 'content-type': 'application/json' };
  it.each([
    [
      'a token request whose body is null',
      '/auth/v1/token?grant_type=password',
      'POST',
      'null',
      400,
    ],
    [
      'a token request whose body is a list',
      '/auth/v1/token?grant_type=refresh_token',
      'POST',
      '[]',
      400,
    ],
    ['a link request whose address is a number', '/auth/v1/otp', 'POST', '{"email":5}', 400],
    [
      'a link request with a bad challenge method',
      '/auth/v1/otp',
      'POST',
      `{"email":"a@b.test","code_challenge":"${'a'.repeat(43)}","code_challenge_method":"md5"}`,
      400,
    ],
    ['a verify step without a token', '/auth/v1/verify?type=magiclink', 'GET', undefined, 303],
    ['an insert whose body is null', '/rest/v1/product_events', 'POST', 'null', 400],
    ['an update whose body is a list', '/rest/v1/shortcut_projects?id=eq.x', 'PATCH', '[]', 400],
    ['a table name with bad escapes', '/rest/v1/%E0%A4%A', 'GET', undefined, 404],
    ['a removal whose body is not JSON', '/storage/v1/object/shortcut-builds', 'DELETE', '{', 400],
    [
      'an upload with bad escapes in its name',
      '/storage/v1/object/shortcut-builds/%E0%A4%A',
      'POST',
      'AEA1',
      400,
    ],
    ['an upload without an object name', '/storage/v1/object/shortcut-builds', 'POST', 'AEA1', 404],
    ['an unknown auth route', '/auth/v1/factors', 'GET', undefined, 404],
  ])('answers %s with its error and keeps serving', async (_, path, method, body, status) => {
    const response = await call(backend, path, { method, body, headers: json });
    expect(response.status).toBe(status);
    expect((await fetch(`${backend.url}/health`)).status).toBe(200);
  });
});

describe('the signing service', () => {
  const request = JSON.stringify({
    shortcutName: 'Morning ☀',
    shortcut: '<?xml version="1.0"?><plist/>',
  });

  async function sign(body = request, contentType = 'application/json') {
    const response = await fetch(`${backend.url}/sign`, {
      method: 'POST',
      headers: {
        'content-type': contentType,
        'user-agent': 'cherri/1.0',
        origin: backend.url,
        referer: `${backend.url}/`,
      },
      body,
    });
    return {
      status: response.status,
      type: response.headers.get('content-type'),
      body: Buffer.from(await response.arrayBuffer()),
    };
  }

  async function setMode(mode: object) {
    return fetch(`${backend.url}/_local/sign`, { method: 'PUT', body: JSON.stringify(mode) });
  }

  it('signs a well-formed request into a file that begins with AEA1, and records what it received', async () => {
    const answer = await sign();
    expect(answer.status).toBe(200);
    expect(answer.body.subarray(0, 4).toString('ascii')).toBe('AEA1');
    expect(answer.body.subarray(4).toString('utf8')).toBe('<?xml version="1.0"?><plist/>');

    const last = await (await fetch(`${backend.url}/_local/sign/last`)).json();
    expect(last).toEqual({
      headers: {
        'user-agent': 'cherri/1.0',
        origin: backend.url,
        referer: `${backend.url}/`,
        'content-type': 'application/json',
      },
      body: request,
    });
  });

  it.each([
    ['a body that is not JSON', '{', 'application/json'],
    ['a body that is not JSON-typed', request, 'text/plain'],
    [
      'a member too many',
      JSON.stringify({ shortcutName: 'a', shortcut: 'b', extra: 1 }),
      'application/json',
    ],
    [
      'a shortcut that is not text',
      JSON.stringify({ shortcutName: 'a', shortcut: 1 }),
      'application/json',
    ],
  ])('refuses %s', async (_, body, type) => {
    const answer = await sign(body, type);
    expect(answer.status).toBe(400);
    expect(answer.body.subarray(0, 4).toString('ascii')).not.toBe('AEA1');
  });

  it.each([
    [{ mode: 'rejected', status: 404 }, 404, /^text\/plain/, 'The signing'],
    [{ mode: 'rejected', status: 599 }, 599, /^text\/plain/, 'The signing'],
    [{ mode: 'html' }, 200, /^text\/html/, '<'],
    [{ mode: 'json' }, 200, /^application\/json/, '{'],
    [{ mode: 'unrecognized' }, 200, /^text\/plain/, 'S'],
    [{ mode: 'empty' }, 200, null, ''],
  ])('answers in mode %j', async (mode, status, type, start) => {
    try {
      expect((await setMode(mode)).status).toBe(200);
      const answer = await sign();
      expect(answer.status).toBe(status);
      if (type === null) expect(answer.type).toBeNull();
      else expect(answer.type).toMatch(type);
      expect(answer.body.toString('utf8').startsWith(start)).toBe(true);
      if (start === '') expect(answer.body.length).toBe(0);
    } finally {
      await setMode({ mode: 'signed' });
    }
  });

  it.each([
    { mode: 'broken' },
    { mode: 'rejected', status: 200 },
    { mode: 'rejected', status: 'x' },
  ])('keeps its mode when asked for %j', async (mode) => {
    const response = await setMode(mode);
    expect(response.status).toBe(400);
    expect(await (await fetch(`${backend.url}/_local/sign`)).json()).toEqual({ mode: 'signed' });
  });
});

describe('the data directory', () => {
  // Runs last: it restarts this file's backend.
  it('keeps accounts, rows and tokens across a restart, and a fresh start empties it', async () => {
    const { client, id } = await signedInUser(backend);
    const session = (await client.auth.getSession()).data.session!;
    const event = {
      installation_id: crypto.randomUUID(),
      event_name: 'app_opened',
      app_version: '1.0.4',
      metadata: {},
    };
    expect((await client.from('product_events').insert(event)).error).toBeNull();
    const { testAccount, dataDir } = backend;
    await backend.close();

    backend = await startTestBackend({ dataDir });
    expect(backend.testAccount).toEqual(testAccount);
    const user = await call(backend, '/auth/v1/user', {
      headers: { authorization: `Bearer ${session.access_token}` },
    });
    expect(((await user.json()) as { id: string }).id).toBe(id);
    expect((await backend.db.query('select 1 from public.product_events')).rows).toHaveLength(1);
    await backend.close();

    backend = await startTestBackend({ dataDir, fresh: true });
    expect((await backend.db.query('select 1 from public.product_events')).rows).toHaveLength(0);
    const users = await backend.db.query<{ email: string }>('select email from auth.users');
    expect(users.rows).toEqual([{ email: testAccount.email }]);
    const signIn = await appClient(backend).auth.signInWithPassword(testAccount);
    expect(signIn.error).toMatchObject({ code: 'invalid_credentials' });
  }, 120_000);
});
