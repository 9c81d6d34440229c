// How much one client's uploads hold up another user on the local backend. The
// backend runs in a process of its own; while one user sends six uploads at once,
// another user's table reads are timed. Sizes: the largest accepted upload, and
// 45 MB (refused). Reports the reads' median and slowest time, how long the
// uploads took, and the backend's peak memory (Linux).
//
//   npx tsx bench/backend/uploads.ts
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { UPLOAD_LIMIT } from '../../backend/local/storage-api';
import { signedInUser, type BackendAddress } from '../../backend/local/test-support';

const MAIN = fileURLToPath(new URL('../../backend/local/main.ts', import.meta.url));

async function startBackend(
  dataDir: string,
): Promise<{ child: ChildProcess; backend: BackendAddress }> {
  const child = spawn(
    process.execPath,
    ['--import', 'tsx', MAIN, '--port', '0', '--data-dir', dataDir],
    {
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  );
  let output = '';
  const ready = await new Promise<string>((resolve, reject) => {
    child.stdout!.on('data', (chunk) => {
      output += chunk;
      if (output.includes('sign-in mail')) resolve(output);
    });
    child.once('exit', () =>
      reject(new Error(`The backend stopped before it was ready:\n${output}`)),
    );
  });
  const url = /ready at (\S+)/.exec(ready)![1];
  const publishableKey = /publishable key\s+(\S+)/.exec(ready)![1];
  const { secretKey } = JSON.parse(readFileSync(join(dataDir, 'local-secrets.json'), 'utf8'));
  return { child, backend: { url, publishableKey, secretKey } };
}

/** Sends size bytes in 64 KB pieces, as fast as the server takes them; gives the answer's status. */
function upload(url: URL, headers: Record<string, string>, size: number): Promise<number> {
  return new Promise((resolve, reject) => {
    const req = request(url, {
      method: 'POST',
      headers: { ...headers, 'content-type': 'application/octet-stream', 'content-length': size },
    });
    req.on('response', (res) => {
      res.resume();
      resolve(res.statusCode!);
    });
    req.on('error', reject);
    const piece = Buffer.alloc(64 * 1024);
    let left = size;
    const pump = () => {
      while (left > 0) {
        const n = Math.min(left, piece.length);
        left -= n;
        if (!req.write(piece.subarray(0, n))) return void req.once('drain', pump);
      }
      req.end();
    };
    pump();
  });
}

async function measure(backend: BackendAddress, size: number, uploads: number): Promise<string> {
  const uploader = await signedInUser(backend);
  const reader = await signedInUser(backend);
  const headers = async (user: typeof uploader) => ({
    apikey: backend.publishableKey,
    authorization: `Bearer ${(await user.client.auth.getSession()).data.session!.access_token}`,
  });
  const uploadHeaders = await headers(uploader);
  const readHeaders = await headers(reader);
  const started = performance.now();
  let uploading = true;
  const sent = Promise.all(
    Array.from({ length: uploads }, (_, i) =>
      upload(
        new URL(
          `${backend.url}/storage/v1/object/shortcut-builds/${uploader.id}/${size}-${i}/x.signed.shortcut`,
        ),
        uploadHeaders,
        size,
      ).catch((error: Error) => error.message),
    ),
  ).finally(() => (uploading = false));
  const reads: number[] = [];
  while (uploading) {
    const begin = performance.now();
    const response = await fetch(`${backend.url}/rest/v1/shortcut_projects?select=id`, {
      headers: readHeaders,
    });
    await response.arrayBuffer();
    reads.push(performance.now() - begin);
  }
  const answers = [...new Set(await sent)].join(', ');
  const took = performance.now() - started;
  reads.sort((a, b) => a - b);
  const mb = (bytes: number) => (bytes / 1024 / 1024).toFixed(1);
  return (
    `${uploads} uploads of ${mb(size)} MB (answers ${answers}) took ${took.toFixed(0)} ms; ` +
    `another user's ${reads.length} reads meanwhile: median ${reads[reads.length >> 1].toFixed(0)} ms, ` +
    `slowest ${reads[reads.length - 1].toFixed(0)} ms`
  );
}

function peakMemory(pid: number): string {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? NaN);
  return `${(kb / 1024).toFixed(0)} MB`;
}

async function main(): Promise<void> {
  const dataDir = mkdtempSync(join(tmpdir(), 'flowkiln-bench-'));
  const { child, backend } = await startBackend(dataDir);
  try {
    console.log(`backend started; peak memory so far ${peakMemory(child.pid!)}`);
    for (const size of [UPLOAD_LIMIT, 45 * 1024 * 1024]) {
      console.log(await measure(backend, size, 6));
      console.log(`  backend peak memory so far ${peakMemory(child.pid!)}`);
    }
  } finally {
    child.kill('SIGTERM');
    await new Promise((resolve) => child.once('exit', resolve));
    rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
