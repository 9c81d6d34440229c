// Serves the built page outside the host, as a plain web server would: files
// of dist/ by path, and the entry page for any other path.
import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

export interface DistServer {
  origin: string;
  close(): Promise<void>;
}

export async function serveDist(root = join(process.cwd(), 'dist')): Promise<DistServer> {
  const server: Server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname));
    const file = path.includes('..') ? 'index.html' : path.replace(/^\/+/, '') || 'index.html';
    let body: Buffer;
    let served = file;
    try {
      body = await readFile(join(root, file));
    } catch {
      served = 'index.html';
      body = await readFile(join(root, served));
    }
    response.writeHead(200, {
      'Content-Type': CONTENT_TYPES[extname(served)] ?? 'application/octet-stream',
    });
    response.end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  if (address === null || typeof address === 'string')
    throw new Error('The page server has no port.');
  return {
    origin: `http://127.0.0.1:${address.port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
