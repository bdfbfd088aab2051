#!/usr/bin/perl
# Checks the games of one or more match sessions played under xboard and prints a summary from the
# first engine's view. Exits 1 when any game shows a fault: no result, an illegal move, a time forfeit,
# a false claim, a rejected legal move, an engine that died before the match was over, or a sanitizer
# report. Each session folder holds what scripts/match.sh leaves there:
#   session.info (key=value: label, games, status, firstblack, stopped), games.pgn, xboard.debug, xboard.out,
#   first.notes / second.notes and first.*.err / second.*.err (written by scripts/match-engine.sh).
#   match-check.pl [--lenient-opponent] SESSION-FOLDER...
# The engine at fault is named where it can be told (the side that forfeited, the engine that
# complained or died); with --lenient-opponent the second engine's faults are listed but do not fail,
# except a session that match.sh stopped because an engine died.
use strict;
use warnings;

my @faults;      # faults of the first engine, or of the match itself: they make the match fail
my @opponentFaults;  # faults of the second engine: they fail the match unless --lenient-opponent
my $lenientOpponent = 0;
my @warnings;    # lines worth reading that do not fail it
my %score = (win => 0, draw => 0, loss => 0);
my %endings;     # termination kind => count
my $nGames = 0;
my $firstEngine = '';    # the first engine's own name, for the score line

# Files a fault under the engine it belongs to: 'first', 'second', or '' for the match as a whole.
sub AddFault {
    my ($who, $text) = @_;
    if ($who eq 'second') {
        push @opponentFaults, $text;
    } else {
        push @faults, $text;
    }
}

# The kind of ending an xboard termination text names, and whether it is a fault.
# The texts are xboard 4.9's own, as seen when its engines misbehave on purpose.
sub ClassifyEnding {
    my ($text, $result) = @_;
    return ('unfinished game', 1) if $result eq '*' || $result eq '';
    return ('false claim', 1) if $text =~ /false .*claim/i;    # "False draw claim: '...'", "False win claim",
                                                               # "False illegal-move claim"
    return ('illegal move', 1) if $text =~ /invalid move|illegal move/i;  # "Xboard: Forfeit due to invalid move"
    return ('time forfeit', 1) if $text =~ /on time|flag|out of time/i;   # "Black wins on time"
    return ('engine failure', 1) if $text =~ /exited|error (writing|reading)|crash|killed|abort/i;
    return ('stalemate', 0) if $text =~ /stalemate/i;
    return ('checkmate', 0) if $text =~ /checkmate|mates|mated/i;
    return ('resignation', 0) if $text =~ /resign/i;
    return ('repetition draw', 0) if $text =~ /repetition/i;
    return ('fifty-move draw', 0) if $text =~ /fifty|50[- ]move/i;
    return ('insufficient material', 0) if $text =~ /insufficient|mating material|bare king/i;
    return ('draw agreed', 0) if $text =~ /agree/i;
    return ('adjudication', 0) if $text =~ /adjudicat/i;
    return ("unrecognised ending \"$text\"", 1);
}

sub ReadFile {
    my ($path) = @_;
    open(my $fh, '<', $path) or return '';
    local $/;
    my $text = <$fh>;
    close($fh);
    return defined $text ? $text : '';
}

# Reads session.info into a hash.
sub ReadInfo {
    my ($dir) = @_;
    my %info;
    for my $line (split /\n/, ReadFile("$dir/session.info")) {
        $info{$1} = $2 if $line =~ /^(\w+)=(.*)$/;
    }
    return %info;
}

# Splits a PGN file into games: each a hash of tags plus its movetext.
sub ReadGames {
    my ($path) = @_;
    my @games;
    my $game;
    for my $line (split /\n/, ReadFile($path)) {
        if ($line =~ /^\[(\w+)\s+"(.*)"\]\s*$/) {
            my ($tag, $value) = ($1, $2);
            if (!$game || $game->{movetext} =~ /\S/) {
                $game = { movetext => '' };
                push @games, $game;
            }
            $game->{$tag} = $value;
        } elsif ($game) {
            $game->{movetext} .= "$line\n";
        }
    }
    return @games;
}

# The last comment before the result token: xboard's reason for the end of the game.
sub FindEndingText {
    my ($movetext) = @_;
    return $1 if $movetext =~ /\{([^{}]*)\}\s*(1-0|0-1|1\/2-1\/2|\*)\s*$/s;
    return '';
}

# The name each engine gave itself, from its feature line in the debug log.
sub FindEngineName {
    my ($debug, $who) = @_;
    return $1 if $debug =~ /^\d+ <$who\s*: feature.*myname="([^"]*)"/m;
    return '';
}

# Game results from the first engine's side.
sub ScoreGame {
    my ($result, $firstIsWhite) = @_;
    return 'draw' if $result eq '1/2-1/2';
    return '' if $result ne '1-0' && $result ne '0-1';
    return (($result eq '1-0') == $firstIsWhite) ? 'win' : 'loss';
}

sub CheckGames {
    my ($dir, $label, $expected, $firstBlack, $debug, $texts) = @_;
    my @games = ReadGames("$dir/games.pgn");
    my $firstName = FindEngineName($debug, 'first');
    $firstEngine ||= $firstName;
    my $secondName = FindEngineName($debug, 'second');
    AddFault('', "$label: $expected games wanted, " . scalar(@games) . " in games.pgn")
        if defined $expected && $expected != @games;
    for my $game (@games) {
        $nGames++;
        my $round = $game->{Round} // '?';
        my $result = $game->{Result} // '';
        my $text = FindEndingText($game->{movetext});
        my ($kind, $isFault) = ClassifyEnding($text, $result);
        # The engines alternate colours, the first engine taking White in odd rounds (in even ones
        # when it began the session as Black); its name settles it whenever the two names differ.
        my $firstIsWhite = ($round =~ /^\d+$/) ? ($round % 2 == 1) : 1;
        $firstIsWhite = !$firstIsWhite if $firstBlack;
        if ($firstName ne '' && $firstName ne $secondName) {
            $firstIsWhite = (($game->{White} // '') eq $firstName);
        }
        my $outcome = ScoreGame($result, $firstIsWhite);
        $score{$outcome}++ if $outcome ne '';
        $endings{$kind}++;
        my $side = $firstIsWhite ? 'White' : 'Black';
        printf "  round %s: first engine %s, %s %s, %s {%s}\n", $round, $side,
            $result || '(none)', $outcome ? "($outcome)" : '', $kind, $text;
        # A forfeit is the loser's fault; a fault in a game without a winner is the first engine's.
        my $offender = $outcome eq 'win' ? 'second' : 'first';
        AddFault($offender, "$label round $round: $offender engine: $kind {$text}") if $isFault;
        push @$texts, $text;
    }
}

# Lines in xboard's debug log that show a fault the PGN may hide, and the first engine's complaints
# about commands it did not take (worth reading, not a fault).
sub CheckDebugLog {
    my ($label, $debug, $out) = @_;
    my %complaints;
    for my $line (split /\n/, $debug) {
        next unless $line =~ /^\d+ <(first|second)\s*: (.*)$/;
        my ($who, $said) = ($1, $2);
        if ($said =~ /^Illegal move/i) {
            AddFault($who, "$label: $who engine rejected a move: $line");
        } elsif ($who eq 'first' && $said =~ /^(Error|Invalid command|.* command not handled|< Illegal)/i) {
            push @{ $complaints{$who} }, $line;
        }
    }
    for my $who (sort keys %complaints) {
        my @lines = @{ $complaints{$who} };
        my $shown = join("\n      ", @lines[0 .. ($#lines < 2 ? $#lines : 2)]);
        push @warnings, sprintf("%s: %s engine answered %d command(s) with an error, e.g.\n      %s",
            $label, $who, scalar(@lines), $shown);
    }
    for my $line (split /\n/, $debug . "\n" . $out) {
        next unless $line =~ /exited unexpectedly|Illegal move ".*" from/;
        AddFault($line =~ /\b(first|second)\b/ ? $1 : '', "$label: xboard: $line");
    }
}

# xboard leaves a game without moves out of the PGN file, so its endings are read from the debug log
# too: "GameEnds(code, text, who)" with a non-zero code ends a game. A faulty ending that no game in
# the PGN shows is a fault of its own.
sub CheckLoggedEndings {
    my ($label, $debug, $pgnTexts) = @_;
    my %inPgn = map { $_ => 1 } @$pgnTexts;
    my %seen;
    while ($debug =~ /^GameEnds\((\d+), (.*), \d+\)$/mg) {
        my ($code, $text) = ($1, $2);
        next if $code == 0 || $text eq '(null)' || $inPgn{$text} || $seen{$text}++;
        my ($kind, $isFault) = ClassifyEnding($text, '1-0');
        AddFault('', "$label: a game missing from the PGN ended in xboard's log: $kind {$text}")
            if $isFault;
    }
}

# How each engine process ended, from the notes of scripts/match-engine.sh, and its standard error.
sub CheckEngineNotes {
    my ($dir, $label) = @_;
    for my $who ('first', 'second') {
        my $notes = ReadFile("$dir/$who.notes");
        my $starts = () = $notes =~ /^start /mg;
        my $exits = 0;
        for my $line (split /\n/, $notes) {
            next unless $line =~ /^exit (\d+) (\S+)/;
            my ($status, $when) = ($1, $2);
            $exits++;
            # xboard sends SIGTERM right after "quit", so 143 (and its later kill, 137) is a normal end;
            # a crash signal is a fault even during shutdown.
            if ($when ne 'after-quit') {
                AddFault($who, "$label: $who engine ended before the match was over: $line");
            } elsif (grep { $status == 128 + $_ } (4, 6, 7, 8, 11)) {
                AddFault($who, "$label: $who engine crashed while quitting: $line");
            } elsif ($status != 0 && $status != 143 && $status != 137) {
                push @warnings, "$label: $who engine ended with status $status after quit: $line";
            }
        }
        push @warnings, "$label: $who engine started $starts time(s), $exits exit(s) noted"
            if $starts != $exits;
        for my $err (glob("$dir/$who.*.err")) {
            my $text = ReadFile($err);
            next unless $text =~ /\S/;
            my @lines = split /\n/, $text;
            my $head = join("\n      ", @lines[0 .. ($#lines < 4 ? $#lines : 4)]);
            if ($text =~ /AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:|Segmentation|Aborted/) {
                AddFault($who, "$label: $who engine's standard error shows a fault ($err):\n      $head");
            } else {
                push @warnings, "$label: $who engine wrote to standard error ($err):\n      $head";
            }
        }
    }
}

my @sessions = @ARGV;
if (@sessions && $sessions[0] eq '--lenient-opponent') {
    $lenientOpponent = 1;
    shift @sessions;
}
die "usage: match-check.pl [--lenient-opponent] SESSION-FOLDER...\n" unless @sessions;
for my $dir (@sessions) {
    my %info = ReadInfo($dir);
    my $label = $info{label} // $dir;
    my $debug = ReadFile("$dir/xboard.debug");
    my $out = ReadFile("$dir/xboard.out");
    print "$label\n";
    # An engine that died stops the match whoever it was: no later game could be played.
    if ($info{stopped}) {
        AddFault('', "$label: stopped at once: $info{stopped}");
    } elsif (defined $info{status} && $info{status} ne '0') {
        AddFault('', "$label: xboard ended with status $info{status}");
    }
    my @texts;
    CheckGames($dir, $label, $info{games}, ($info{firstblack} // '') eq 'true', $debug, \@texts);
    CheckLoggedEndings($label, $debug, \@texts);
    CheckDebugLog($label, $debug, $out);
    CheckEngineNotes($dir, $label);
}

my $points = $score{win} + $score{draw} / 2;
printf "Score of %s: +%d =%d -%d in %d games (%s/%d)\n",
    $firstEngine ? "$firstEngine (first engine)" : 'the first engine', $score{win}, $score{draw}, $score{loss}, $nGames, $points, $nGames;
print "Endings: ", join(', ', map { "$_ $endings{$_}" } sort keys %endings), "\n";
print "Warnings:\n  ", join("\n  ", @warnings), "\n" if @warnings;
if (@opponentFaults) {
    printf "OPPONENT FAULTS (%d)%s:\n  %s\n", scalar(@opponentFaults),
        $lenientOpponent ? ', not counted against the first engine' : '', join("\n  ", @opponentFaults);
}
if (@faults) {
    print "FAULTS (" . scalar(@faults) . "):\n  ", join("\n  ", @faults), "\n";
}
exit 1 if @faults || (@opponentFaults && !$lenientOpponent);
print "No faults.\n";
exit 0;
