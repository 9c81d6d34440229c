// Keeps the page's layout as it is built: no file of ui/ imports itself
// through others (type-only imports count), and each layer imports only the
// layers below it. From the bottom: core (with the build-time settings.ts and
// identity.ts, open to all), then cloud and host (neither imports the other),
// then app, then views, then the entry files at the top of ui/. Test files
// and ui/testing/ may import anything; nothing else imports them.
// Prints one line per fault and exits 1 when there is any.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import ts from 'typescript';

const root = resolve(import.meta.dirname, '..', 'ui');

/** Each layer with the layers it may import besides itself. */
const LAYERS: Record<string, readonly string[]> = {
  core: [],
  cloud: ['core'],
  host: ['core'],
  app: ['core', 'cloud', 'host'],
  views: ['core', 'cloud', 'host', 'app'],
  entry: ['core', 'cloud', 'host', 'app', 'views'],
};
const OPEN_TO_ALL = new Set(['settings.ts', 'identity.ts']);

function sourceFiles(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !name.endsWith('.d.ts') ? [path] : [];
  });
}

function isTestSupport(file: string): boolean {
  const path = relative(root, file);
  return /\.test\.ts$/.test(path) || path.startsWith('testing/');
}

/** The layer of a file, or undefined for files every layer may import. */
function layerOf(file: string): string | undefined {
  const path = relative(root, file);
  if (OPEN_TO_ALL.has(path)) return undefined;
  const top = path.split('/')[0];
  return top in LAYERS ? top : 'entry';
}

function resolveImport(from: string, specifier: string): string | undefined {
  if (!specifier.startsWith('.')) return undefined;
  const base = resolve(dirname(from), specifier);
  for (const candidate of [base, `${base}.ts`, join(base, 'index.ts')]) {
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return undefined;
}

function importsOf(file: string): string[] {
  const info = ts.preProcessFile(readFileSync(file, 'utf8'), true, true);
  return info.importedFiles
    .map(({ fileName }) => resolveImport(file, fileName))
    .filter((path): path is string => path !== undefined && path.startsWith(root));
}

const files = sourceFiles(root);
const graph = new Map(files.map((file) => [file, importsOf(file)]));
const faults: string[] = [];
const name = (file: string) => relative(resolve(root, '..'), file);

for (const [file, imports] of graph) {
  if (isTestSupport(file)) continue;
  const layer = layerOf(file);
  for (const target of imports) {
    if (isTestSupport(target)) {
      faults.push(`${name(file)} imports test support ${name(target)}.`);
      continue;
    }
    const targetLayer = layerOf(target);
    if (layer === undefined) {
      if (targetLayer !== undefined) faults.push(`${name(file)} imports ${name(target)}.`);
    } else if (targetLayer !== undefined && targetLayer !== layer) {
      if (!LAYERS[layer].includes(targetLayer)) {
        faults.push(`${name(file)} (${layer}) imports ${name(target)} (${targetLayer}).`);
      }
    }
  }
}

// Circles: a depth-first search that reports each loop once, by its files.
const state = new Map<string, 'open' | 'done'>();
const stack: string[] = [];
const seen = new Set<string>();
function visit(file: string): void {
  state.set(file, 'open');
  stack.push(file);
  for (const target of graph.get(file) ?? []) {
    const mark = state.get(target);
    if (mark === 'open') {
      const loop = stack.slice(stack.indexOf(target)).map(name);
      const key = [...loop].sort().join(' ');
      if (!seen.has(key)) {
        seen.add(key);
        faults.push(`Import circle: ${[...loop, name(target)].join(' → ')}.`);
      }
    } else if (mark === undefined) {
      visit(target);
    }
  }
  stack.pop();
  state.set(file, 'done');
}
for (const file of files) if (!state.has(file)) visit(file);

for (const fault of faults) console.log(fault);
if (faults.length > 0) process.exit(1);
console.log(`Imports: ${files.length} files of ui/, no circle, every layer imports downwards.`);
