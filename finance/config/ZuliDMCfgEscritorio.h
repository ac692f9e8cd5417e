#pragma once
// The office configuration: NFS-e and RPS data, tax transparency, accounting
// integration, receipt integration into cash and the withheld-tax rates with
// their collection codes. The billing run and the NFS-e chain read it.
#include <platform/register.h>

#include <QHash>

class TZuliDMCfgEscritorio : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCfgEscritorio(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ConfigurarAutoRequerido(platform::Field* campo) override;
  void ValidarDado() override;

  // The text typed in a rate's editor, before it reaches the field; the
  // field's own value counts once the editor posts it.
  void AlteracaoTextoAliquota(const QString& campo, const QString& texto);

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  bool AliquotaInformada(const QString& imposto) const;
  bool AliquotaGravadaNaoZero(const QString& imposto) const;
  bool Contabiliza() const;
  bool PodeLimpar() const;
  void HabilitarCampo(const QString& campo, bool b);
  void DesabilitarCampo(const QString& campo);
  void ConfigurarCamposLeiTransparencia();
  void ConfigurarCodigoTribMunicSimples();
  void ChecarEmpresaFilial();
  void AvisarIntegracaoCaixa();
  void ChecarContabilizacao();

  QHash<QString, QString> FTextoDigitado;  // rate field -> text in its editor
  bool FChecandoContabiliza = false;
  bool FDigitando = false;
};
