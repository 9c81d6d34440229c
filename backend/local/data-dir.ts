// The stand-in's own directory: the database files and the local-development
// secrets made for it, kept across restarts unless a fresh start is asked for.
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { randomToken } from './secrets';

export interface LocalSecrets {
  /** Signs and checks access tokens. */
  jwtSecret: string;
  /** The secret API key: service-role access, for the admin endpoints and tests. */
  secretKey: string;
  /** Password of the seeded test account. */
  testPassword: string;
}

const SECRETS_FILE = 'local-secrets.json';
const DATABASE_DIR = 'pgdata';

export function databaseDir(dataDir: string): string {
  return join(dataDir, DATABASE_DIR);
}

/** Makes the directory; a fresh start removes only what the stand-in itself put there. */
export function prepareDataDir(dataDir: string, fresh: boolean): void {
  if (fresh) {
    rmSync(databaseDir(dataDir), { recursive: true, force: true });
    rmSync(join(dataDir, SECRETS_FILE), { force: true });
  }
  mkdirSync(dataDir, { recursive: true });
}

function newSecrets(): LocalSecrets {
  return {
    jwtSecret: randomToken(48),
    secretKey: `sb_secret_${randomToken(24)}`,
    testPassword: randomToken(12),
  };
}

function writeSecrets(file: string, secrets: LocalSecrets): void {
  writeFileSync(file, JSON.stringify(secrets, null, 2), { mode: 0o600 });
  chmodSync(file, 0o600);
}

/**
 * Secrets come from the environment when given there, otherwise from the data
 * directory, where they are made on first start (readable by the owner only).
 */
export function loadLocalSecrets(
  dataDir: string | undefined,
  env: NodeJS.ProcessEnv,
): LocalSecrets {
  let secrets = newSecrets();
  if (dataDir !== undefined) {
    const file = join(dataDir, SECRETS_FILE);
    if (existsSync(file)) {
      let stored: Partial<LocalSecrets>;
      try {
        stored = JSON.parse(readFileSync(file, 'utf8')) as Partial<LocalSecrets>;
      } catch {
        throw new Error(
          `The file ${file} is not valid JSON; start with --fresh to make new local secrets.`,
        );
      }
      const complete = Object.keys(secrets).every(
        (key) => typeof stored[key as keyof LocalSecrets] === 'string',
      );
      secrets = { ...secrets, ...stored };
      if (!complete) writeSecrets(file, secrets);
    } else {
      writeSecrets(file, secrets);
    }
  }
  const jwtSecret = env.FLOWKILN_LOCAL_JWT_SECRET;
  if (jwtSecret !== undefined) {
    if (jwtSecret.length < 32)
      throw new Error('FLOWKILN_LOCAL_JWT_SECRET must be at least 32 characters long.');
    secrets.jwtSecret = jwtSecret;
  }
  if (env.FLOWKILN_LOCAL_TEST_PASSWORD) secrets.testPassword = env.FLOWKILN_LOCAL_TEST_PASSWORD;
  return secrets;
}
