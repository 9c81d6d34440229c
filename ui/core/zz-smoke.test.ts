import { it } from 'vitest';
import { readFileSync, readdirSync } from 'node:fs';
import { openImportedFile } from './open-file';
it('samples', () => {
  const dir = '../shared/shortcut-samples';
  for (const f of readdirSync(dir).filter((f) => f.endsWith('.shortcut'))) {
    try {
      const o = openImportedFile(new Uint8Array(readFileSync(`${dir}/${f}`)), f);
      console.log(
        f,
        JSON.stringify(o.project.workflow),
        o.tokenised,
        o.leftOut
          .map((l) => `${l.identifier.replace('is.workflow.actions.', '')}@${l.position}`)
          .join(' '),
      );
      for (const a of o.project.actions) console.log('   ', a.kind, JSON.stringify(a.params));
    } catch (e) {
      console.log(f, 'ERR', (e as Error).message);
    }
  }
});
