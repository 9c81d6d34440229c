// The local stand-in for the hosted backend and the signing service: one HTTP
// server over an embedded PostgreSQL database that holds the real schema.
import type { PGlite } from '@electric-sql/pglite';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { authRouteIsOpen, handleAuth, type AuthContext } from './auth-api';
import { seedUser } from './auth-users';
import { databaseDir, loadLocalSecrets, prepareDataDir } from './data-dir';
import { MIGRATIONS_DIR, openDatabase, publicColumns } from './database';
import { checkApiKey, type ApiKeys } from './gateway';
import { corsHeaders, sendJson, sendPreflight } from './http-util';
import { handleLocal, type LocalContext } from './local-api';
import { handleRest } from './rest-api';
import { handleSign, newSigningState, type SigningState } from './signing-api';
import { handleSignedStorage, handleStorage, storageRouteIsOpen } from './storage-api';

export const TEST_ACCOUNT_EMAIL = 'tester@flowkiln.local';

export interface LocalBackendOptions {
  publishableKey: string;
  /** 0 picks a free port. */
  port: number;
  host?: string;
  /** Where the database and the local secrets live; none keeps everything in memory. */
  dataDir?: string;
  /** Start from an empty database (and new secrets). */
  fresh?: boolean;
  accessTokenSeconds?: number;
  migrationsDir?: string;
  env?: NodeJS.ProcessEnv;
}

export interface LocalBackend {
  url: string;
  publishableKey: string;
  secretKey: string;
  jwtSecret: string;
  testAccount: { email: string; password: string };
  signing: SigningState;
  db: PGlite;
  close(): Promise<void>;
}

const SERVICES = ['/auth/v1', '/rest/v1', '/storage/v1'] as const;

function splitService(pathname: string): { service: string; path: string } | undefined {
  for (const service of SERVICES) {
    if (pathname === service || pathname.startsWith(`${service}/`))
      return { service, path: pathname.slice(service.length) };
  }
  return undefined;
}

interface Handlers {
  auth: AuthContext;
  local: LocalContext;
  db: PGlite;
  keys: ApiKeys;
  tables: Map<string, Set<string>>;
  signing: SigningState;
}

async function route(req: IncomingMessage, res: ServerResponse, h: Handlers): Promise<void> {
  const url = new URL(req.url ?? '/', 'http://local');
  const pathname = url.pathname;
  if (pathname === '/health' && req.method === 'GET') return sendJson(res, 200, { status: 'ok' });
  if (pathname === '/sign' && req.method === 'POST') return handleSign(req, res, h.signing);
  if (pathname.startsWith('/_local/'))
    return handleLocal(req, res, url, pathname.slice('/_local'.length), h.local);
  const target = splitService(pathname);
  if (target === undefined)
    return sendJson(res, 404, { message: 'no Route matched with those values' });
  if (req.method === 'OPTIONS') return sendPreflight(req, res);
  const { service, path } = target;
  if (service === '/auth/v1' && authRouteIsOpen(req.method ?? '', path))
    return handleAuth(req, res, url, path, h.auth);
  // A signed address is fetched by whoever holds it, such as a phone's camera.
  if (service === '/storage/v1' && storageRouteIsOpen(req.method ?? '', path))
    return handleSignedStorage(res, url, path, { db: h.db, keys: h.keys });
  const key = checkApiKey(req, url, h.keys);
  if (!key.ok) return sendJson(res, key.status, key.body, corsHeaders());
  if (service === '/auth/v1') return handleAuth(req, res, url, path, h.auth);
  if (service === '/rest/v1')
    return handleRest(req, res, url, path, key.apiKeyRole, {
      db: h.db,
      keys: h.keys,
      tables: h.tables,
    });
  return handleStorage(req, res, path, key.apiKeyRole, { db: h.db, keys: h.keys });
}

function listen(server: Server, port: number, host: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const onError = (error: NodeJS.ErrnoException) => {
      reject(
        new Error(
          error.code === 'EADDRINUSE'
            ? `The address ${host}:${port} is already in use; is the local backend running already?`
            : `The local backend could not listen on ${host}:${port}: ${error.message}`,
        ),
      );
    };
    server.once('error', onError);
    server.listen(port, host, () => {
      server.off('error', onError);
      resolve((server.address() as AddressInfo).port);
    });
  });
}

export async function startLocalBackend(options: LocalBackendOptions): Promise<LocalBackend> {
  const host = options.host ?? '127.0.0.1';
  if (options.dataDir !== undefined) prepareDataDir(options.dataDir, options.fresh ?? false);
  const secrets = loadLocalSecrets(options.dataDir, options.env ?? process.env);
  const db = await openDatabase(
    options.dataDir === undefined ? undefined : databaseDir(options.dataDir),
    options.migrationsDir ?? MIGRATIONS_DIR,
  );
  const keys: ApiKeys = {
    publishableKey: options.publishableKey,
    secretKey: secrets.secretKey,
    jwtSecret: secrets.jwtSecret,
  };
  const signing = newSigningState();
  const server = createServer();
  let port: number;
  try {
    await seedUser(db, TEST_ACCOUNT_EMAIL, secrets.testPassword);
    const tables = await publicColumns(db);
    port = await listen(server, options.port, host);
    const url = `http://${host}:${port}`;
    const handlers: Handlers = {
      db,
      keys,
      tables,
      signing,
      local: { db, signing, port },
      auth: {
        db,
        keys,
        baseUrl: url,
        tokens: {
          jwtSecret: keys.jwtSecret,
          issuer: `${url}/auth/v1`,
          accessTokenSeconds: options.accessTokenSeconds ?? 3600,
        },
      },
    };
    server.on('request', (req: IncomingMessage, res: ServerResponse) => {
      route(req, res, handlers).catch((error: unknown) => {
        // A fault of the stand-in itself: answer it and keep serving.
        process.stderr.write(
          `local backend: ${req.method} ${req.url}: ${(error as Error)?.stack ?? error}\n`,
        );
        if (!res.headersSent)
          sendJson(res, 500, { message: 'Internal server error' }, corsHeaders());
        else res.destroy();
      });
    });
  } catch (error) {
    server.close();
    await db.close();
    throw error;
  }
  const url = `http://${host}:${port}`;
  let closing: Promise<void> | undefined;
  return {
    url,
    publishableKey: keys.publishableKey,
    secretKey: keys.secretKey,
    jwtSecret: keys.jwtSecret,
    testAccount: { email: TEST_ACCOUNT_EMAIL, password: secrets.testPassword },
    signing,
    db,
    close() {
      // Closing twice is harmless: the second call waits for the first.
      closing ??= new Promise<void>((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }).then(() => db.close());
      return closing;
    },
  };
}
