#include <platform/classification.h>

#include <platform/error.h>
#include <platform/text.h>

#include <QRegularExpression>
#include <QSqlQuery>

namespace platform {

bool ValidarMascaraPlanoContas(const QString& mascara) {
  static const QRegularExpression re(QStringLiteral("^9(\\.9+)+$"));
  return re.match(mascara).hasMatch();
}

static bool ehSeparador(QChar c) { return c == u'.' || c == u','; }

QString FormatarClassificacao(const QString& mascara, const QString& texto) {
  if (mascara.isEmpty()) return texto;
  const QString digitos = Nutil::SoDigitos(texto);
  QString out;
  int d = 0;
  for (int i = 0; i < mascara.size() && d < digitos.size(); ++i) {
    if (mascara.at(i) == u'9')
      out += digitos.at(d++);
    else
      out += mascara.at(i);
  }
  return out;
}

QString ControlarDigitoClassificacao(int tecla, const QString& texto, const QString& mascara) {
  if (mascara.isEmpty()) return texto;
  QString base = texto;
  while (!base.isEmpty() && ehSeparador(base.back())) base.chop(1);
  QString out = FormatarClassificacao(mascara, base);
  // A level just completed, or a separator typed at its place: the next level starts.
  const bool separadorDigitado = texto.size() > base.size();
  const bool digito = (tecla >= 48 && tecla <= 57) || (tecla >= 96 && tecla <= 105);
  if ((digito || separadorDigitado) && !out.isEmpty() && out.size() < mascara.size() && mascara.at(out.size()) == u'.')
    out += u'.';
  return out;
}

QString TiraNivel(const QString& classificacao) {
  const int p = classificacao.lastIndexOf(u'.');
  return p < 0 ? QString() : classificacao.left(p);
}

QString RetirarUltimoNivelClassificacao(const QString& classificacao, int niveis) {
  QString out = classificacao;
  for (int i = 0; i < niveis && !out.isEmpty(); ++i) out = TiraNivel(out);
  return out;
}

// ---- tree checks ----

static const QString& identificador(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  if (!re.match(nome).hasMatch()) throw Error(QStringLiteral("Identificador inválido: %1.").arg(nome));
  return nome;
}

void TnClassification::Ativar(TnDMConexao& conexao) {
  const QString sql = QStringLiteral("select %1, %2, %3 from %4")
                          .arg(identificador(CampoClassificacao), identificador(CampoChave), identificador(CampoTipo),
                               identificador(NomeTabela));
  QSqlQuery q = conexao.ExecuteQuery(sql);
  QList<Linha> linhas;
  while (q.next())
    linhas << Linha{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                    q.value(2).toInt() == 2 ? TnClassificationType::ctAnalitica : TnClassificationType::ctTitulo};
  FImagem = linhas;
  FAtivo = true;
}

void TnClassification::Desativar() {
  FImagem.clear();
  FAtivo = false;
}

void TnClassification::CarregarImagem(const QList<Linha>& linhas) {
  FImagem = linhas;
  FAtivo = true;
}

const TnClassification::Linha* TnClassification::porChave(const QString& chave) const {
  for (const Linha& l : FImagem)
    if (l.chave == chave) return &l;
  return nullptr;
}

const TnClassification::Linha* TnClassification::porClassificacao(const QString& classificacao,
                                                                  const QString& excetoChave) const {
  for (const Linha& l : FImagem)
    if (l.classificacao == classificacao && l.chave != excetoChave) return &l;
  return nullptr;
}

bool TnClassification::temSubordinadas(const QString& classificacao, const QString& excetoChave) const {
  const QString prefixo = classificacao + u'.';
  for (const Linha& l : FImagem)
    if (l.chave != excetoChave && l.classificacao.startsWith(prefixo)) return true;
  return false;
}

void TnClassification::checarPosicao(const QString& classificacao, TnClassificationType tipo,
                                     const QString& chave) const {
  if (const Linha* igual = porClassificacao(classificacao, chave)) {
    const bool analiticaSobreTitulo =
        igual->tipo == TnClassificationType::ctTitulo && tipo == TnClassificationType::ctAnalitica;
    throw Error(analiticaSobreTitulo ? MsgAnaliticaSinteticaIgual : MsgTituloExistente);
  }
  const QString pai = TiraNivel(classificacao);
  if (pai.isEmpty()) {
    if (!PrimeiroNivelAnalitico && tipo == TnClassificationType::ctAnalitica) throw Error(MsgCom1NivelDevemSerTitulo);
    return;
  }
  const Linha* linhaPai = porClassificacao(pai, chave);
  if (!linhaPai) throw Error(MsgFaltaTituloNivelAnterior);
  if (linhaPai->tipo != TnClassificationType::ctTitulo) throw Error(MsgFaltaTitulo);
}

void TnClassification::CheckInsert(const QString& classificacao, TnClassificationType tipo,
                                   const QString& chave) const {
  checarPosicao(classificacao, tipo, chave);
}

void TnClassification::CheckUpdate(const QString& classificacao, TnClassificationType tipo,
                                   const QString& chave) const {
  const Linha* atual = porChave(chave);
  if (!atual) throw Error(MsgNaoEncontrada);
  checarPosicao(classificacao, tipo, chave);
  // Moving a title, or making it analytic, would strand the rows below it.
  const bool mudou = atual->classificacao != classificacao || tipo == TnClassificationType::ctAnalitica;
  if (mudou && temSubordinadas(atual->classificacao, chave)) throw Error(MsgComSubordinadasNoPlano);
}

void TnClassification::CheckDelete(const QString& chave) const {
  const Linha* atual = porChave(chave);
  if (!atual) throw Error(MsgNaoEncontrada);
  if (temSubordinadas(atual->classificacao, chave)) throw Error(MsgComSubordinadasNoPlano);
}

void TnClassification::Adicionar(const QString& classificacao, const QString& chave, TnClassificationType tipo) {
  SincroDeletar(chave);
  FImagem << Linha{classificacao, chave, tipo};
}

void TnClassification::SincroDeletar(const QString& chave) {
  FImagem.erase(std::remove_if(FImagem.begin(), FImagem.end(), [&](const Linha& l) { return l.chave == chave; }),
                FImagem.end());
}

}  // namespace platform
