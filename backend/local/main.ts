// Starts the local stand-in for the hosted backend and the signing service:
//   npm run backend -- [--port N] [--data-dir DIR] [--fresh]
// It listens where the build settings put the backend (127.0.0.1:54321) and
// prints what a developer needs to sign in. Ctrl+C stops it.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { loadBuildSettings } from '../../config/load-settings';
import { startLocalBackend } from './server';

const DEFAULT_DATA_DIR = fileURLToPath(new URL('./.data', import.meta.url));

function fail(message: string): never {
  process.stderr.write(`${message}\n`);
  process.exit(1);
}

async function main(): Promise<void> {
  let args;
  try {
    args = parseArgs({
      options: {
        port: { type: 'string' },
        'data-dir': { type: 'string' },
        fresh: { type: 'boolean', default: false },
      },
    }).values;
  } catch (error) {
    fail(
      `${(error as Error).message}. Usage: npm run backend -- [--port N] [--data-dir DIR] [--fresh]`,
    );
  }
  const settings = loadBuildSettings();
  const backendUrl = new URL(settings.FLOWKILN_BACKEND_URL);
  const port = Number(args.port ?? (backendUrl.port || '54321'));
  if (!Number.isInteger(port) || port < 0 || port > 65535)
    fail(`The port ${args.port} is not a port number.`);
  const dataDir = resolve(args['data-dir'] ?? DEFAULT_DATA_DIR);

  const backend = await startLocalBackend({
    publishableKey: settings.FLOWKILN_BACKEND_PUBLISHABLE_KEY,
    port,
    dataDir,
    fresh: args.fresh,
  });
  process.stdout.write(
    [
      `Local backend ready at ${backend.url}`,
      `  publishable key  ${backend.publishableKey}`,
      `  test account     ${backend.testAccount.email}  password ${backend.testAccount.password}`,
      `  signing service  POST ${backend.url}/sign  (mode: GET/PUT ${backend.url}/_local/sign)`,
      `  sign-in mail     GET ${backend.url}/_local/mail?email=ADDRESS`,
      `  data directory   ${dataDir}  (its local-secrets.json holds the secret key)`,
      '',
    ].join('\n'),
  );

  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    backend.close().then(
      () => process.exit(0),
      () => process.exit(1),
    );
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((error: unknown) => fail((error as Error).message));
