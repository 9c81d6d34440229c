-- The account's list of staged builds: when each was staged, its size, and
-- removal of a build by its owner.
--
-- Rows staged before this migration get the time it ran as their created_at,
-- and no size.
alter table public.shortcut_builds
  add column created_at timestamptz not null default now(),
  add column size_bytes bigint check (size_bytes >= 0);

-- The list reads one user's builds, newest first, a page at a time.
create index shortcut_builds_user_id_created_at_idx
on public.shortcut_builds (user_id, created_at desc);

-- The list's order and the times it shows come from here, so only the
-- database sets created_at: now() on insert, and never changed by an update.
create function public.shortcut_builds_stamp() returns trigger
language plpgsql
set search_path = ''
as $$
begin
  if tg_op = 'INSERT' then
    new.created_at := now();
  else
    new.created_at := old.created_at;
  end if;
  return new;
end;
$$;

create trigger shortcut_builds_stamp
before insert or update on public.shortcut_builds
for each row execute function public.shortcut_builds_stamp();

grant delete on table public.shortcut_builds to authenticated;

create policy "Users remove their own builds"
on public.shortcut_builds for delete to authenticated
using ((select auth.uid()) = user_id);

-- Storage needs nothing new: reading an object, removing it and making a
-- signed address for it all rest on the select and delete policies of the
-- bucket, which already admit the owner's own folder and nothing else.
