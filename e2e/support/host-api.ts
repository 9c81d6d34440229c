// Calls the page's own bridge functions (the on-demand chunks of ui/host) from
// a WebDriver script, so tests go through exactly what the page uses.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { distDir } from './native-app';
import type { Session } from './webdriver';

// Every built chunk except the entry; one of them exports the function asked for.
function hostChunks(): string[] {
  return readdirSync(join(distDir(), 'assets'))
    .filter((name) => name.endsWith('.js') && !name.startsWith('index-'))
    .map((name) => `/assets/${name}`);
}

export function callHost<T>(session: Session, name: string, ...args: unknown[]): Promise<T> {
  return session.evaluate<T>(
    `const [chunks, name, callArgs] = args;
     for (const chunk of chunks) {
       const module = await import(chunk);
       if (typeof module[name] === 'function') return await module[name](...callArgs);
     }
     throw new Error('No chunk exports ' + name);`,
    hostChunks(),
    name,
    args,
  );
}
