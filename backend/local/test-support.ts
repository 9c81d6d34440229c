// Shared set-up of the stand-in's tests: a server of its own on a free port with a
// temporary data directory, and clients of the real client library against it.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { loadBuildSettings } from '../../config/load-settings';
import { startLocalBackend, type LocalBackend, type LocalBackendOptions } from './server';

export interface TestBackend extends LocalBackend {
  dataDir: string;
  /** Closes the server and removes its data directory. */
  stop(): Promise<void>;
}

export async function startTestBackend(
  options: Partial<LocalBackendOptions> = {},
): Promise<TestBackend> {
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), 'flowkiln-backend-'));
  const backend = await startLocalBackend({
    publishableKey: loadBuildSettings().FLOWKILN_BACKEND_PUBLISHABLE_KEY,
    port: 0,
    dataDir,
    env: {},
    ...options,
  });
  return {
    ...backend,
    dataDir,
    async stop() {
      await backend.close();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** Where a running stand-in answers, and its keys: all a client needs. */
export type BackendAddress = Pick<LocalBackend, 'url' | 'publishableKey' | 'secretKey'>;

/** The web view's local storage, per client. */
export function memoryStorage() {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
    removeItem: (key: string) => void items.delete(key),
  };
}

// Node 20 has no WebSocket, which the client library wants when it is created;
// these tests open no realtime channel.
class NoWebSocket {
  constructor() {
    throw new Error('These tests open no realtime channel.');
  }
}
const realtime = {
  transport: (globalThis.WebSocket ?? NoWebSocket) as unknown as typeof WebSocket,
};

/** A client configured as the application configures its own. */
export function appClient(backend: BackendAddress, storage = memoryStorage()): SupabaseClient {
  return createClient(backend.url, backend.publishableKey, {
    auth: {
      storage,
      storageKey: 'quillmoor-auth-v1',
      persistSession: true,
      autoRefreshToken: false,
      detectSessionInUrl: false,
      flowType: 'pkce',
    },
    realtime,
  });
}

export function adminClient(backend: BackendAddress): SupabaseClient {
  return createClient(backend.url, backend.secretKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime,
  });
}

let accounts = 0;

/** A new confirmed account, signed in with its password through a fresh client. */
export interface SignedInUser {
  client: SupabaseClient;
  id: string;
  email: string;
}

export async function signedInUser(backend: BackendAddress): Promise<SignedInUser> {
  accounts += 1;
  const email = `user${accounts}.${Date.now()}@example.test`;
  const password = 'correct horse battery';
  const created = await adminClient(backend).auth.admin.createUser({
    email,
    password,
    email_confirm: true,
  });
  if (created.error) throw created.error;
  const client = appClient(backend);
  const signedIn = await client.auth.signInWithPassword({ email, password });
  if (signedIn.error) throw signedIn.error;
  return { client, id: signedIn.data.user.id, email };
}

/** A stand-in with two signed-in users, for tests of what one may do to the other's data. */
export async function startWithTwoUsers(): Promise<{
  backend: TestBackend;
  alice: SignedInUser;
  bob: SignedInUser;
}> {
  const backend = await startTestBackend();
  return { backend, alice: await signedInUser(backend), bob: await signedInUser(backend) };
}

/** Calls the stand-in directly, with the publishable key unless told otherwise. */
export function call(
  backend: BackendAddress,
  path: string,
  init: RequestInit & { key?: string | null } = {},
) {
  const headers = new Headers(init.headers);
  const key = init.key === undefined ? backend.publishableKey : init.key;
  if (key !== null && !headers.has('apikey')) headers.set('apikey', key);
  return fetch(`${backend.url}${path}`, { ...init, headers, redirect: 'manual' });
}
