// Sign-in and sessions through the real client library: password, the one-time
// link with PKCE, refresh, logout and the admin endpoint.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { signJwt } from './jwt';
import {
  adminClient,
  appClient,
  call,
  memoryStorage,
  signedInUser,
  startTestBackend,
  type TestBackend,
} from './test-support';

let backend: TestBackend;

beforeAll(async () => {
  backend = await startTestBackend();
}, 120_000);

afterAll(async () => {
  await backend?.stop();
});

const VERIFIER_KEY = 'quillmoor-auth-v1-code-verifier';
let addresses = 0;
const newAddress = () => `link${++addresses}.${Date.now()}@example.test`;

async function latestLink(email: string): Promise<string> {
  const response = await fetch(`${backend.url}/_local/mail?email=${encodeURIComponent(email)}`);
  expect(response.status).toBe(200);
  return ((await response.json()) as { link: string }).link;
}

/** Follows a mailed link as a browser would, without the API key; gives where it redirects. */
async function follow(link: string): Promise<URL> {
  const response = await fetch(link, { redirect: 'manual' });
  expect(response.status).toBe(303);
  return new URL(response.headers.get('location')!);
}

function tokenRequest(grant: string, body: object) {
  return call(backend, `/auth/v1/token?grant_type=${grant}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-supabase-api-version': '2024-01-01' },
    body: JSON.stringify(body),
  });
}

describe('password sign-in', () => {
  it('signs the seeded account in and announces it', async () => {
    const client = appClient(backend);
    const events: string[] = [];
    client.auth.onAuthStateChange((event) => events.push(event));
    const { data, error } = await client.auth.signInWithPassword(backend.testAccount);
    expect(error).toBeNull();
    expect(data.user!.email).toBe(backend.testAccount.email);
    expect(events).toContain('SIGNED_IN');
    const user = await client.auth.getUser();
    expect(user.data.user!.id).toBe(data.user!.id);
  });

  it.each([
    ['a wrong password', { email: 'tester@flowkiln.local', password: 'wrong password' }],
    ['an unknown address', { email: 'nobody@example.test', password: 'whatever1' }],
  ])('refuses %s with the service’s message', async (_, credentials) => {
    const { data, error } = await appClient(backend).auth.signInWithPassword(credentials);
    expect(data.session).toBeNull();
    expect(error).toMatchObject({
      status: 400,
      code: 'invalid_credentials',
      message: 'Invalid login credentials',
    });
  });
});

describe('the admin endpoint', () => {
  it('creates a confirmed user with a password, once per address, for the secret key only', async () => {
    const email = newAddress();
    const created = await adminClient(backend).auth.admin.createUser({
      email,
      password: 'secret123',
      email_confirm: true,
    });
    expect(created.error).toBeNull();
    expect(created.data.user!.email_confirmed_at).not.toBeNull();

    const again = await adminClient(backend).auth.admin.createUser({
      email,
      password: 'secret123',
      email_confirm: true,
    });
    expect(again.error).toMatchObject({ status: 422, code: 'email_exists' });

    const notAdmin = await appClient(backend).auth.admin.createUser({
      email: newAddress(),
      password: 'secret123',
    });
    expect(notAdmin.error).toMatchObject({ status: 403, code: 'not_admin' });
  });
});

describe('the one-time link with PKCE', () => {
  it('mails a link whose verify step redirects with a code that signs in once', async () => {
    const email = newAddress();
    const storage = memoryStorage();
    const client = appClient(backend, storage);
    const requested = await client.auth.signInWithOtp({
      email,
      options: { emailRedirectTo: 'stepwright://auth' },
    });
    expect(requested.error).toBeNull();

    const redirect = await follow(await latestLink(email));
    expect(`${redirect.protocol}//${redirect.host}`).toBe('stepwright://auth');
    const code = redirect.searchParams.get('code')!;
    expect(code).toBeTruthy();

    const verifier = storage.getItem(VERIFIER_KEY)!;
    const { data, error } = await client.auth.exchangeCodeForSession(code);
    expect(error).toBeNull();
    expect(data.user!.email).toBe(email);
    expect((await client.auth.getSession()).data.session).not.toBeNull();

    // The code is spent, even with the right verifier.
    const reused = await tokenRequest('pkce', { auth_code: code, code_verifier: verifier });
    expect(reused.status).toBe(404);
    expect(await reused.json()).toEqual({
      code: 'flow_state_not_found',
      message: 'invalid flow state, no valid flow state found',
    });
    // And so is the link.
    expect((await follow(await latestLink(email))).searchParams.get('error_code')).toBe(
      'otp_expired',
    );
  });

  it('refuses a code with the wrong verifier', async () => {
    const email = newAddress();
    await appClient(backend).auth.signInWithOtp({
      email,
      options: { emailRedirectTo: 'stepwright://auth' },
    });
    const code = (await follow(await latestLink(email))).searchParams.get('code')!;
    const response = await tokenRequest('pkce', { auth_code: code, code_verifier: 'x'.repeat(43) });
    expect(response.status).toBe(400);
    expect(await response.json()).toMatchObject({ code: 'bad_code_verifier' });
  });

  it('signs in with the second request’s link, while the first link and verifier are gone', async () => {
    const email = newAddress();
    const storage = memoryStorage();
    const client = appClient(backend, storage);
    await client.auth.signInWithOtp({ email, options: { emailRedirectTo: 'stepwright://auth' } });
    const firstLink = await latestLink(email);
    const firstVerifier = storage.getItem(VERIFIER_KEY);
    await client.auth.signInWithOtp({ email, options: { emailRedirectTo: 'stepwright://auth' } });
    const secondLink = await latestLink(email);
    expect(secondLink).not.toBe(firstLink);
    expect(storage.getItem(VERIFIER_KEY)).not.toBe(firstVerifier);

    const first = await follow(firstLink);
    expect(first.searchParams.get('code')).toBeNull();
    expect(first.searchParams.get('error_code')).toBe('otp_expired');

    const code = (await follow(secondLink)).searchParams.get('code')!;
    const { data, error } = await client.auth.exchangeCodeForSession(code);
    expect(error).toBeNull();
    expect(data.user!.email).toBe(email);
  });

  it.each([
    ['the application’s deep link', 'stepwright://auth', 'stepwright://auth'],
    [
      'the page’s callback on a loopback origin',
      'http://127.0.0.1:5173/auth/callback',
      'http://127.0.0.1:5173/auth/callback',
    ],
    [
      'a foreign site, which falls back to the deep link',
      'https://evil.example/steal',
      'stepwright://auth',
    ],
  ])('redirects to %s', async (_, requested, expected) => {
    const email = newAddress();
    await appClient(backend).auth.signInWithOtp({ email, options: { emailRedirectTo: requested } });
    const redirect = await follow(await latestLink(email));
    expect(redirect.toString().split('?')[0]).toBe(expected);
  });

  it('puts the session in the fragment for a link requested without PKCE', async () => {
    const email = newAddress();
    const response = await call(
      backend,
      `/auth/v1/otp?redirect_to=${encodeURIComponent('stepwright://auth')}`,
      {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ email }),
      },
    );
    expect(response.status).toBe(200);
    const redirect = await follow(await latestLink(email));
    const fragment = new URLSearchParams(redirect.hash.slice(1));
    expect(fragment.get('access_token')).toBeTruthy();
    expect(fragment.get('refresh_token')).toBeTruthy();
  });

  it('refuses a malformed address and a half-given challenge', async () => {
    const badAddress = await appClient(backend).auth.signInWithOtp({ email: 'not an address' });
    expect(badAddress.error).toMatchObject({ status: 400, code: 'validation_failed' });
    const halfChallenge = await call(backend, '/auth/v1/otp', {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email: newAddress(), code_challenge: 'a'.repeat(43) }),
    });
    expect(halfChallenge.status).toBe(400);
  });
});

describe('sessions', () => {
  it('refreshes into a new token pair and refuses the used refresh token once its grace is over', async () => {
    const { client } = await signedInUser(backend);
    const before = (await client.auth.getSession()).data.session!;
    const refreshed = await client.auth.refreshSession();
    expect(refreshed.error).toBeNull();
    const after = refreshed.data.session!;
    expect(after.refresh_token).not.toBe(before.refresh_token);
    expect(after.user.id).toBe(before.user.id);

    // Right away the old token still works: two processes may refresh together.
    expect(
      (await tokenRequest('refresh_token', { refresh_token: before.refresh_token })).status,
    ).toBe(200);

    await backend.db.query(
      `update auth.refresh_tokens set created_at = created_at - interval '1 minute'`,
    );
    const reused = await tokenRequest('refresh_token', { refresh_token: before.refresh_token });
    expect(reused.status).toBe(400);
    expect(await reused.json()).toEqual({
      code: 'refresh_token_already_used',
      message: 'Invalid Refresh Token: Already Used',
    });
    // Reuse ends the whole session.
    const current = await tokenRequest('refresh_token', { refresh_token: after.refresh_token });
    expect(current.status).toBe(400);
  });

  it('logs out: the refresh token is revoked and the access token no longer names a session', async () => {
    const { client } = await signedInUser(backend);
    const session = (await client.auth.getSession()).data.session!;
    const events: string[] = [];
    client.auth.onAuthStateChange((event) => events.push(event));
    expect((await client.auth.signOut()).error).toBeNull();
    expect(events).toContain('SIGNED_OUT');

    const refresh = await tokenRequest('refresh_token', { refresh_token: session.refresh_token });
    expect(refresh.status).toBe(400);
    expect(await refresh.json()).toMatchObject({ code: 'refresh_token_not_found' });
    const user = await call(backend, '/auth/v1/user', {
      headers: {
        authorization: `Bearer ${session.access_token}`,
        'x-supabase-api-version': '2024-01-01',
      },
    });
    expect(user.status).toBe(403);
    expect(await user.json()).toMatchObject({ code: 'session_not_found' });
  });

  it('issues access tokens that expire and are checked', async () => {
    const { client, id } = await signedInUser(backend);
    const token = (await client.auth.getSession()).data.session!.access_token;
    const claims = JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString());
    expect(claims).toMatchObject({ sub: id, role: 'authenticated', aud: 'authenticated' });
    expect(claims.exp - claims.iat).toBe(3600);

    const expired = signJwt(
      { ...claims, exp: Math.floor(Date.now() / 1000) - 1 },
      backend.jwtSecret,
    );
    const tampered = `${token.slice(0, -4)}AAAA`;
    for (const bad of [expired, tampered]) {
      const response = await call(backend, '/auth/v1/user', {
        headers: { authorization: `Bearer ${bad}` },
      });
      expect(response.status).toBe(403);
      expect(await response.json()).toMatchObject({ error_code: 'bad_jwt' });
    }
  });

  it('refuses an unknown grant type', async () => {
    const response = await tokenRequest('client_credentials', {});
    expect(response.status).toBe(400);
    expect(await response.json()).toEqual({
      error: 'unsupported_grant_type',
      error_description: '',
    });
  });
});
