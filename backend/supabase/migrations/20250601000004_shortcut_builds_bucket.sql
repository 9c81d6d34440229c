-- The private bucket of signed builds. Every object lies under the folder named
-- by its owner's user id: "<user id>/<build id>/<name>.signed.shortcut".
insert into storage.buckets (id, name, public)
values ('shortcut-builds', 'shortcut-builds', false)
on conflict (id) do nothing;

create policy "Users upload builds into their own folder"
on storage.objects for insert to authenticated
with check (
  bucket_id = 'shortcut-builds'
  and (storage.foldername(name))[1] = (select auth.uid())::text
);

create policy "Users read builds in their own folder"
on storage.objects for select to authenticated
using (
  bucket_id = 'shortcut-builds'
  and (storage.foldername(name))[1] = (select auth.uid())::text
);

-- Removal lets a failed staging take its object back. There is deliberately no
-- update policy: an uploaded build is never overwritten.
create policy "Users remove builds from their own folder"
on storage.objects for delete to authenticated
using (
  bucket_id = 'shortcut-builds'
  and (storage.foldername(name))[1] = (select auth.uid())::text
);
